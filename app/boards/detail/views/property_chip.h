#pragma once

#include "app/ui/icons.h"
#include "app/boards/detail/views/detail_look.h"

namespace velmora {

// A chip of the detail's properties row: icon and label, green while selected, the accent
// under the pointer, plain otherwise.
class PropertyChip : public HoverControl {
  Q_OBJECT

 public:
  PropertyChip(icons::Icon icon, const QString& label, bool selected, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QString label() const { return label_; }
  // Fill, border and content colour of the current state (what the fade moves to).
  struct Look {
    QColor fill;
    QColor border;
    QColor content;
  };
  Look look() const;
  bool isFading() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  icons::Icon icon_;
  QString label_;
  bool selected_;
  ColorFade* fade_;
};

}  // namespace velmora
