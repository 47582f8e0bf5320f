/*
 * Draws one pointer as a painted arrow, a child avatar and a name tag that grows on hover. Layout
 * constants are in unscaled units measured from the tip; `relayout`, `hoverArea` and `paintEvent`
 * each apply the scale and then the tip offset, and must agree for the parts to line up. Hovering
 * animates `tagWidth_`, and each step repaints and emits `hoverAreaChanged`, so the owner can
 * resize what takes the pointer.
 */
#include "app/ui/presence/views/peer_cursor_view.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/model/members/mention_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/avatar.h"

namespace velmora {
namespace {

constexpr int kPeerCursorTagGrowMs = 140;
constexpr qreal kPeerCursorTagRadius = 6;
constexpr qreal kPeerCursorTagPaddingX = 8;
constexpr qreal kPeerCursorTagPaddingY = 4;
const QColor kPeerCursorTagText(0x0A, 0x0A, 0x0A);

QFont peerCursorTagFont() { return themeFont(FontFace::body, 600, 11); }

// The widest tag that stays inside the box.
constexpr qreal kPeerCursorTagMaxWidth =
    PeerCursorView::kBoxWidth - PeerCursorView::kRowX - PeerCursorView::kAvatarSize - PeerCursorView::kTagGap;

// Padding on both sides is taken off first: a name may use the widest tag's width less 16, and is
// cut with an ellipsis beyond that.
QString peerCursorTagText(const QString& firstName) {
  return QFontMetricsF(peerCursorTagFont()).elidedText(firstName, Qt::ElideRight, kPeerCursorTagMaxWidth - 2 * kPeerCursorTagPaddingX);
}

}  // namespace

PeerCursorView::PeerCursorView(QWidget* parent)
    : QWidget(parent), tagWidth_(this, kPeerCursorTagGrowMs, easeOutCurve(), 0.0, [this] {
        update();
        emit hoverAreaChanged();
      }) {
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  avatar_ = new Avatar(QString(), QString(), std::nullopt, std::nullopt, paletteOf().preset.mid, Qt::white,
                       kAvatarSize, this);
  avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  relayout();
}

void PeerCursorView::setPerson(const PeerCursorPerson& person) {
  // The avatar's backing follows the theme, which may change between builds.
  avatar_->setColors(paletteOf(this).preset.mid, Qt::white);
  if (person == person_) return;
  person_ = person;
  avatar_->setPerson(person.name, person.email, person.avatar, person.userId);
  arrow_ = PeerArrowPainter(person.color);
  // A longer or shorter name changes the grown tag's width.
  if (state_.hovered) tagWidth_.animateTo(fullTagWidth());
  update();
}

void PeerCursorView::setScale(qreal scale) {
  if (scale == scale_) return;
  scale_ = scale;
  relayout();
  emit hoverAreaChanged();
}

QString PeerCursorView::firstName() const { return firstNameWord(person_.name); }

void PeerCursorView::setHovered(bool hovered) {
  if (state_.hovered == hovered) return;
  state_.hovered = hovered;
  // Leaving shrinks the tag to 0, the width at which painting and the hover area drop it.
  tagWidth_.animateTo(hovered ? fullTagWidth() : 0.0);
  update();
}

qreal PeerCursorView::fullTagWidth() const {
  return std::min(kPeerCursorTagMaxWidth, QFontMetricsF(peerCursorTagFont()).horizontalAdvance(peerCursorTagText(firstName())) +
                                    2 * kPeerCursorTagPaddingX);
}

QRectF PeerCursorView::tagBox(qreal width) const {
  const qreal height = QFontMetricsF(peerCursorTagFont()).height() + 2 * kPeerCursorTagPaddingY;
  // Centred on the avatar's height; a tag taller than the avatar sticks out equally above and
  // below.
  return {kRowX + kAvatarSize + kTagGap, kRowY + (kAvatarSize - height) / 2, width, height};
}

QRectF PeerCursorView::hoverArea() const {
  QRectF area(kRowX, kRowY, kAvatarSize, kAvatarSize);
  // Takes the animated width, not the full one, so the area grows and shrinks with the tag that is
  // drawn.
  if (tagWidth() > 0) area = area.united(tagBox(tagWidth()));
  return QRectF(tip() + area.topLeft() * scale_, area.size() * scale_);
}

void PeerCursorView::relayout() {
  // Rounded up so that a fractional size is not cut off: 120.4 becomes 121. The bleed is added on
  // both sides and does not scale.
  const int width = static_cast<int>(std::ceil(kBoxWidth * scale_)) + 2 * kBleed;
  const int height = static_cast<int>(std::ceil(kBoxHeight * scale_)) + 2 * kBleed;
  setFixedSize(width, height);
  avatar_->setSize(kAvatarSize * scale_);
  avatar_->move((tip() + QPointF(kRowX, kRowY) * scale_).toPoint());
  update();
}

void PeerCursorView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Translating before scaling keeps the tip offset itself unscaled, matching how the avatar is
  // positioned.
  painter.translate(tip());
  painter.scale(scale_, scale_);
  arrow_.paint(painter, QSizeF(PeerArrowPainter::kWidth, PeerArrowPainter::kHeight));

  const qreal width = tagWidth();
  if (width <= 0) return;
  // The tag grows from its left edge; its name is laid out at the full width and clipped.
  const QRectF box = tagBox(width);
  QPainterPath shape;
  // Half the width caps the corner radius while the tag is narrow: a width of 4 gives 2, and from
  // 12 on it is the full 6.
  const qreal radius = std::min(kPeerCursorTagRadius, width / 2);
  shape.addRoundedRect(box, radius, radius);
  painter.fillPath(shape, person_.color);
  painter.setClipPath(shape);
  painter.setFont(peerCursorTagFont());
  painter.setPen(kPeerCursorTagText);
  // Laying the text out at the final width keeps the letters still while the growing clip uncovers
  // them.
  const QRectF text = tagBox(fullTagWidth()).adjusted(kPeerCursorTagPaddingX, 0, -kPeerCursorTagPaddingX, 0);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, peerCursorTagText(firstName()));
}

}  // namespace velmora
