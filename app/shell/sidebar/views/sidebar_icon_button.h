#pragma once

#include <QColor>
#include <QString>

#include <functional>

#include "app/ui/icons.h"
#include "app/ui/widgets/animated_value.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// A square icon button of the sidebar: tinted with the accent while selected, raised under the
// pointer, its fill gliding over 120 ms; the label shows as a tooltip once the pointer rests.
class SidebarIconButton : public HoverAwareWidget {
  Q_OBJECT

 public:
  static constexpr int kFillMs = 120;
  static constexpr int kTooltipDelayMs = 400;

  SidebarIconButton(icons::Icon icon, QString label, int size, std::function<void()> onTap, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  const QString& label() const { return label_; }
  // The fill drawn now (it may be on its way to the target).
  QColor currentFill() const { return fill_.value(); }

  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverChanged() override;

 private:
  QColor targetFill() const;

  icons::Icon icon_;
  QString label_;
  int size_;
  std::function<void()> onTap_;
  bool selected_ = false;
  bool pressed_ = false;
  AnimatedValue<QColor> fill_;
};

}  // namespace velmora
