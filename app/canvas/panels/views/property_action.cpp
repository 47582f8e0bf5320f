/*
 * Draws a square icon button whose background and ink fade between resting and hovered colours,
 * and runs a callback on a left click. Enter and leave events feed one hover flag; the two target
 * functions turn that flag, the danger flag and the current palette into colours, and the animated
 * values carry the painted colours towards them.
 */
#include "app/canvas/panels/views/property_action.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

InspectorAction::InspectorAction(icons::Icon icon, const QString& label, std::function<void()> onTap, bool danger,
                                 QWidget* parent)
    : QWidget(parent),
      icon_(icon),
      onTap_(std::move(onTap)),
      danger_(danger),
      background_(this, kTransitionMs, easeOutCurve(), QColor(Qt::transparent), [this] { update(); }),
      ink_(this, kTransitionMs, easeOutCurve(), QColor(Qt::transparent), [this] { update(); }) {
  setFixedSize(kSize, kSize);
  setToolTip(label);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  // Both animations are constructed with a transparent placeholder, so they jump to the real
  // colours here; animating would make the icon fade in from nothing.
  background_.jumpTo(targetBackground());
  ink_.jumpTo(targetInk());
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] {
    background_.jumpTo(targetBackground());
    ink_.jumpTo(targetInk());
  });
}

QColor InspectorAction::targetBackground() const {
  QColor cover = danger_ ? QColor::fromRgba(kDangerColor) : paletteOf(this).preset.raisedStrong;
  // Faded out in its own colour, so the fade never passes through black.
  cover.setAlphaF(hovered_ ? (danger_ ? 0.1 : 1.0) : 0.0);
  return cover;
}

QColor InspectorAction::targetInk() const {
  if (danger_) return QColor::fromRgba(kDangerColor);
  const ThemePalette& palette = paletteOf(this);
  return hovered_ ? palette.preset.text : palette.preset.textSecondary;
}

void InspectorAction::markHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  // The flag has to be set before this point, because both target functions read it.
  background_.animateTo(targetBackground());
  ink_.animateTo(targetInk());
}

void InspectorAction::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(background_.value());
  painter.drawRoundedRect(QRectF(rect()), 6, 6);
  drawIcon(painter, QRectF(rect()), icon_, ink_.value(), 18);
}

void InspectorAction::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  markHovered(true);
}

void InspectorAction::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  markHovered(false);
}

void InspectorAction::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go outside the button, after dragging off it, cancels the click.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (onTap_) onTap_();
}

}  // namespace velmora
