#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

namespace velmora {

// A rounded card (radius 12) in the raised colour with a 1 px border, its child inside the
// given padding. The child is clipped to the rounded shape.
class SettingsCard : public QWidget {
  Q_OBJECT

 public:
  SettingsCard(QWidget* child, QMargins padding, std::optional<QColor> borderColor = std::nullopt,
               QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Outline;
  Outline* outline_;
};

}  // namespace velmora
