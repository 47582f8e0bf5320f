#pragma once

#include "app/ui/icons.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

class ColorFade;

// The small icon button of the task detail: the icon at 14 px inside 4 px on every side, its
// label as the tooltip, in the accent under the pointer and muted otherwise.
class DetailIconButton : public HoverAwareWidget {
  Q_OBJECT

 public:
  DetailIconButton(icons::Icon icon, const QString& label, QWidget* parent = nullptr);

  QString label() const { return toolTip(); }
  QSize sizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  icons::Icon icon_;
  ColorFade* fade_;
};

}  // namespace velmora
