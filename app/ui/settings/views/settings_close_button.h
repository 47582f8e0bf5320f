#pragma once

#include <QAbstractButton>

namespace velmora {

// The "esc ×" button at the right of a settings page header; a click runs `clicked`, which the
// page connects to the close action of its scope.
class SettingsCloseButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit SettingsCloseButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
