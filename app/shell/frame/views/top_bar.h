#pragma once

#include <QWidget>

#include "app/core/state_container.h"
#include "app/shell/frame/top_bar_layout.h"

namespace velmora {

class AppLogo;
class NewMenuButton;
class SettingsEntryButton;

// The bar across the top of every routed page: the logo with the product word at the left, the
// search field and the New button centred. What shows depends on the width at every layout.
class TopBar : public QWidget {
  Q_OBJECT

 public:
  explicit TopBar(StateContainer& container, QWidget* parent = nullptr);

  const TopBarLayout& currentLayout() const { return layout_; }
  QWidget* searchSlot() const { return searchSlot_; }
  NewMenuButton* newMenuButton() const { return newButton_; }
  SettingsEntryButton* settingsButton() const { return settingsButton_; }
  // Where the product word is drawn; empty while it is hidden.
  QRect productWordRect() const;

  QSize sizeHint() const override { return {1280, TopBarLayout::kHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layOut();

  TopBarLayout layout_;
  AppLogo* logo_;
  QWidget* searchSlot_;
  NewMenuButton* newButton_;
  SettingsEntryButton* settingsButton_;
  Subscription spaceSubscription_;
};

}  // namespace velmora
