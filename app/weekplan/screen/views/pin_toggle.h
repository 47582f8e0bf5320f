#pragma once

#include <QColor>
#include <QPushButton>

#include "app/ui/widgets/animated_value.h"

namespace velmora {

// The square weekly-pin button of the event dialog. Pinned: the pin in the text colour on the
// hover colour with a border in the secondary text colour; unpinned: the struck pin, muted, on
// nothing with the border colour. A change glides between the two over 150 ms.
class PinToggle : public QPushButton {
  Q_OBJECT

 public:
  static constexpr int kSide = 40;
  static constexpr int kDurationMs = 150;

  explicit PinToggle(bool pinned, QWidget* parent = nullptr);

  bool isPinned() const { return pinned_; }
  void setPinned(bool pinned);
  // 0 unpinned, 1 pinned, between while the change animates.
  qreal pinnedness() const { return look_.value(); }
  bool isAnimating() const { return look_.isRunning(); }

  struct Colors {
    QColor fill;
    QColor border;
    QColor glyph;
  };
  Colors colorsShown() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool pinned_;
  AnimatedValue<qreal> look_;
};

}  // namespace velmora
