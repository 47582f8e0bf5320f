#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/ui/icons.h"
#include "app/ui/widgets/animated_value.h"

namespace velmora {

// An icon button of the canvas inspectors, named by its tooltip. A danger action (delete) has a
// red icon and a faint red background while hovered.
class InspectorAction : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 28;
  static constexpr int kTransitionMs = 150;
  static constexpr QRgb kDangerColor = 0xFFEF4444;

  InspectorAction(icons::Icon icon, const QString& label, std::function<void()> onTap, bool danger,
                  QWidget* parent = nullptr);

  bool isHovered() const { return hovered_; }
  bool isDanger() const { return danger_; }
  QSize sizeHint() const override { return {kSize, kSize}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void markHovered(bool hovered);
  QColor targetBackground() const;
  QColor targetInk() const;

  icons::Icon icon_;
  std::function<void()> onTap_;
  bool danger_;
  bool hovered_ = false;
  AnimatedValue<QColor> background_;
  AnimatedValue<QColor> ink_;
};

}  // namespace velmora
