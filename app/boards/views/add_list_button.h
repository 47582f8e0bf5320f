#pragma once

#include <functional>

#include "app/ui/widgets/animated_value.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// "add another list" at the end of a board's row; the accent fills it while the pointer is over it.
class AddListButton : public HoverAwareWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 40;

  explicit AddListButton(std::function<void()> onTap, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverChanged() override;

 private:
  std::function<void()> onTap_;
  AnimatedValue<qreal> highlight_;
};

}  // namespace velmora
