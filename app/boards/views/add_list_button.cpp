/*
 * Draws the button that adds a list and runs its callback on a click or by keys. Hovering moves an
 * animated value between 0 and 1, and each step repaints; paintEvent() mixes the fill and the
 * border from that value, while icon and text switch colour at once.
 */
#include "app/boards/views/add_list_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

namespace {
QColor mixColors(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
}  // namespace

AddListButton::AddListButton(std::function<void()> onTap, QWidget* parent)
    : HoverAwareWidget(parent), onTap_(std::move(onTap)), highlight_(this, 150, QEasingCurve::Linear, 0, [this] {
        update();
      }) {
  setFixedSize(kWidth, kHeight);
  setCursor(Qt::PointingHandCursor);
  activateByKeys(this, [this] {
    if (onTap_) onTap_();
  });
}

void AddListButton::hoverChanged() {
  highlight_.animateTo(isHovered() ? 1.0 : 0.0);
  // Asked for besides the animation, because icon and text follow isHovered() and not the animated
  // value.
  update();
}

void AddListButton::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go outside the button cancels the click. An empty callback is skipped, as calling it
  // would throw.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  event->accept();
}

void AddListButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  const qreal t = highlight_.value();
  QColor fill = accent;
  // At most 30 percent of the accent: halfway through the animation the alpha is 0.15, and at rest
  // the fill is fully transparent.
  fill.setAlphaF(0.3 * t);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset centres the 1 px pen on the pixels, so the outline is not cut off at the
  // widget's edge.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  painter.fillPath(path, fill);
  painter.setPen(QPen(mixColors(palette.preset.border, accent, t), 1));
  painter.drawPath(path);
  const QColor content = isHovered() ? accent : palette.preset.textMuted;
  const QFont font = themeFont(FontFace::body, 400, 12);
  const int textWidth = QFontMetrics(font).horizontalAdvance(tr("add another list"));
  const int left = 14;
  drawIcon(painter, QRectF(left, (height() - 16) / 2.0, 16, 16), icons::plus, content, 16);
  painter.setFont(font);
  painter.setPen(content);
  painter.drawText(QRect(left + 16 + 8, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   tr("add another list"));
}

}  // namespace velmora
