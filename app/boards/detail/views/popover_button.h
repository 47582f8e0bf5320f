#pragma once

#include <QString>

#include "app/boards/detail/views/detail_icon_button.h"
#include "app/boards/detail/views/detail_look.h"

namespace velmora {

// The text button of the labels popover and its form: the accent for the main action, a plain
// neutral box otherwise that takes the accent under the pointer. Looks fade over 150 ms.
class PopoverButton : public HoverControl {
  Q_OBJECT

 public:
  PopoverButton(const QString& text, bool primary, QWidget* parent = nullptr);

  QString text() const { return text_; }
  bool isPrimary() const { return primary_; }
  struct Look {
    QColor fill;
    QColor text;
    QColor border;
  };
  // The look of the current state (what the fade moves to).
  Look look() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool primary_;
  ColorFade* fade_;
};

// The small icon button of the popover: the icon at 14 px, muted, in the accent under the pointer.
class PopoverIconButton : public DetailIconButton {
  Q_OBJECT

 public:
  using DetailIconButton::DetailIconButton;
};

}  // namespace velmora
