/*
 * Draws a 32 px square send button whose fill, outline and icon change colour with the pointer.
 * Each paint hands the fade three target colours for the current hover state and then draws with
 * what the fade returns, so the order of the list must match the indexes 0 (fill), 1 (outline) and
 * 2 (icon).
 */
#include "app/boards/detail/views/comment_send_button.h"

#include <QPainter>

#include "app/boards/detail/views/detail_look.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {
constexpr int kSide = 32;
constexpr int kSendIconSize = 16;
}  // namespace

CommentSendButton::CommentSendButton(QWidget* parent) : HoverControl(parent), fade_(new ColorFade(this)) {
  setCursor(Qt::PointingHandCursor);
  setAccessibleName("Send");
  setFixedSize(sizeHint());
}

QSize CommentSendButton::sizeHint() const { return {kSide, kSide}; }

void CommentSendButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  if (isHovered()) {
    fade_->follow({accent, accent, contrastTextColor(accent)});
  } else {
    fade_->follow({palette.preset.raised, palette.preset.border, palette.preset.textSecondary});
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(fade_->color(1), 1));
  painter.setBrush(fade_->color(0));
  // The half pixel inset keeps the 1 px outline inside the widget: at 32 px its centre line runs
  // from 0.5 to 31.5.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  drawIcon(painter, rect(), icons::send, fade_->color(2), kSendIconSize);
}

}  // namespace velmora
