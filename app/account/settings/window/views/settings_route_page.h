#pragma once

#include <QWidget>

#include "app/core/state_container.h"

namespace velmora {

class SettingsView;
class SettingsWindowBox;

// The settings as the page of "/settings": the settings box on the page colour, 80 px from the
// left (room for the closed sidebar) and 24 px from the other edges. Nothing closes it.
class SettingsRoutePage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLeftInset = 80;
  static constexpr int kInset = 24;

  explicit SettingsRoutePage(StateContainer& container, QWidget* parent = nullptr);

  SettingsView* view() const { return view_; }
  SettingsWindowBox* box() const { return box_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SettingsView* view_;
  SettingsWindowBox* box_;
};

}  // namespace velmora
