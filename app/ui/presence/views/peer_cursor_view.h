#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

#include "app/ui/presence/views/peer_arrow_painter.h"
#include "app/ui/presence/views/peer_cursor_view_state.h"
#include "app/ui/widgets/animated_value.h"

namespace velmora {

class Avatar;

// Who a drawn pointer belongs to.
struct PeerCursorPerson {
  QString name;
  QString email;  // empty for a peer without a member entry
  std::optional<QString> avatar;
  std::optional<QString> userId;
  QColor color;
  friend bool operator==(const PeerCursorPerson&, const PeerCursorPerson&) = default;
};

// One member's pointer: the arrow with its tip at the box's top-left corner and, below right of
// it, their avatar; while the local pointer rests on the avatar a tag with their first name
// slides out beside it. The box is 240 × 60 at scale 1 and is drawn scaled about the tip.
class PeerCursorView : public QWidget {
  Q_OBJECT

 public:
  static constexpr qreal kBoxWidth = 240;
  static constexpr qreal kBoxHeight = 60;
  static constexpr qreal kRowX = 12;
  static constexpr qreal kRowY = 18;
  static constexpr qreal kAvatarSize = 22;
  static constexpr qreal kTagGap = 4;
  // Room around the box for the arrow's outline, which reaches past the tip.
  static constexpr int kBleed = 2;

  explicit PeerCursorView(QWidget* parent = nullptr);

  void setPerson(const PeerCursorPerson& person);
  void setScale(qreal scale);
  const PeerCursorPerson& person() const { return person_; }
  qreal scale() const { return scale_; }
  QString firstName() const;

  // Entering and leaving the avatar row (and the tag while it shows).
  void setHovered(bool hovered);
  bool isHovered() const { return state_.hovered; }
  // The tag's drawn width at scale 1: 0 while hidden, its full width once grown.
  qreal tagWidth() const { return tagWidth_.value(); }
  qreal fullTagWidth() const;
  // The part that takes the pointer, in this view's coordinates: the avatar, and the tag while
  // any of it shows.
  QRectF hoverArea() const;
  // The arrow's tip in this view's coordinates.
  QPointF tip() const { return QPointF(kBleed, kBleed); }
  const PeerArrowPainter& arrowPainter() const { return arrow_; }
  Avatar* avatar() const { return avatar_; }

 signals:
  void hoverAreaChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF tagBox(qreal width) const;  // at scale 1, relative to the tip
  void relayout();

  PeerCursorPerson person_;
  PeerCursorViewState state_;
  PeerArrowPainter arrow_{QColor()};
  qreal scale_ = 1;
  Avatar* avatar_;
  AnimatedValue<qreal> tagWidth_;
};

}  // namespace velmora
