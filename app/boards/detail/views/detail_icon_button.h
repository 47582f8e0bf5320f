#pragma once

#include "app/ui/icons.h"
#include "app/boards/detail/views/detail_look.h"

namespace velmora {

// The small icon button of the task detail: the icon at 14 px inside 4 px on every side, its
// label as the tooltip, in the accent under the pointer and muted otherwise.
class DetailIconButton : public HoverControl {
  Q_OBJECT

 public:
  DetailIconButton(icons::Icon icon, const QString& label, QWidget* parent = nullptr);

  QString label() const { return toolTip(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  icons::Icon icon_;
  ColorFade* fade_;
};

}  // namespace velmora
