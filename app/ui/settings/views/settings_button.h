#pragma once

#include <QAbstractButton>

#include "app/ui/icons.h"

namespace velmora {

enum class SettingsButtonStyle { outline, danger };

// A 34 px button of the settings pages: icon, 7 px, bold label, on no fill with a 1 px border.
// The danger style is red throughout.
class SettingsButton : public QAbstractButton {
  Q_OBJECT

 public:
  SettingsButton(const QString& label, icons::Icon icon, SettingsButtonStyle style, QWidget* parent = nullptr);

  SettingsButtonStyle style() const { return style_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  icons::Icon icon_;
  SettingsButtonStyle style_;
};

}  // namespace velmora
