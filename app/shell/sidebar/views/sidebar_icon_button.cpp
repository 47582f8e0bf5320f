/*
 * Paints a rounded fill with a centred icon and runs one callback for a click or an activating
 * key. Selection and hover feed targetFill(), which picks the colour fill_ glides to, and the
 * glide asks for repaints as it moves. A tap leaves the selection alone; the owner changes it
 * through setSelected().
 */
#include "app/shell/sidebar/views/sidebar_icon_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/resting_tooltip.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {
namespace {

constexpr qreal kSidebarButtonRadius = 10;

}  // namespace

SidebarIconButton::SidebarIconButton(icons::Icon icon, QString label, int size, std::function<void()> onTap,
                                     QWidget* parent)
    : HoverAwareWidget(parent),
      icon_(icon),
      label_(std::move(label)),
      size_(size),
      onTap_(std::move(onTap)),
      fill_(this, kFillMs, QEasingCurve::Linear, QColor(0, 0, 0, 0), [this] { update(); }) {
  setFixedSize(size_, size_);
  setCursor(Qt::PointingHandCursor);
  setToolTip(label_);
  setAccessibleName(label_);
  new RestingTooltip(this, kTooltipDelayMs);
  activateByKeys(this, [this] {
    // Calling an empty std::function throws, so the key path tests it just as the mouse path does.
    if (onTap_) onTap_();
  });
  // The fill is a colour of the theme in force when it was set: a profile switch brings another.
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] {
    fill_.jumpTo(targetFill());
    update();
  });
}

void SidebarIconButton::setSelected(bool selected) {
  // Owners call this on all their buttons at each change; the unchanged ones must not restart
  // their glide.
  if (selected_ == selected) return;
  selected_ = selected;
  fill_.animateTo(targetFill());
  // The icon changes colour at once, while the fill is still gliding.
  update();
}

QColor SidebarIconButton::targetFill() const {
  const ThemePalette& palette = paletteOf(this);
  // Selection is tested before hover, so the pointer does not alter the fill of a selected button.
  if (selected_) {
    QColor tint = resolveAccentColor(palette);
    tint.setAlpha(31);  // 0.12 of the accent
    return tint;
  }
  if (isHovered()) return palette.preset.raisedStrong;
  QColor clear = palette.preset.raisedStrong;
  clear.setAlpha(0);  // fades the hover colour out instead of through black
  return clear;
}

void SidebarIconButton::hoverChanged() {
  fill_.animateTo(targetFill());
  update();
}

void SidebarIconButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill_.value());
  painter.drawRoundedRect(QRectF(rect()), kSidebarButtonRadius, kSidebarButtonRadius);
  // A 40 px button gets an 18 px icon inset by 11; a 28 px one gets 15 px, inset by 6.5.
  const qreal glyph = size_ > 32 ? 18 : 15;
  drawIcon(painter, QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph), icon_,
           selected_ ? resolveAccentColor(palette) : palette.preset.textSecondary, glyph);
}

void SidebarIconButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  pressed_ = true;
}

void SidebarIconButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Qt sends the release here even when the pointer has left, so letting go outside cancels the
  // tap.
  const bool tapped = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tapped && onTap_) onTap_();
}

}  // namespace velmora
