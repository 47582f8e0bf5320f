#pragma once

#include <QList>
#include <QWidget>

#include "app/core/state_container.h"

namespace velmora {

class AccentSwatch;
class ColorButton;
class CustomColorsEditor;
class FlowRow;
class SettingsPage;
class ThemeTile;

// The "Appearance" section of the settings: theme tiles, accent swatches with a colour button,
// and the editor of the user's own palette. Every choice is stored at once; the tiles and
// swatches follow the stored settings, the editor keeps its own colours.
class AppearanceSettingsPage : public QWidget {
  Q_OBJECT

 public:
  explicit AppearanceSettingsPage(StateContainer& container, QWidget* parent = nullptr);

  SettingsPage* page() const { return page_; }
  QList<ThemeTile*> themeTiles() const;
  const QList<AccentSwatch*>& accentSwatches() const { return swatches_; }
  ColorButton* accentButton() const { return accentButton_; }
  CustomColorsEditor* editor() const { return editor_; }

 private:
  void rebuild();

  StateContainer& container_;
  SettingsPage* page_;
  FlowRow* tiles_;
  QList<AccentSwatch*> swatches_;
  ColorButton* accentButton_;
  CustomColorsEditor* editor_;
  Subscription settingsSubscription_;
};

}  // namespace velmora
