/*
 * Paints a one-pixel vertical line in the theme's border colour, centred in a fixed box 2 * 12 + 1
 * = 25 pixels wide, and repaints when the theme changes.
 */
#include "app/canvas/panels/views/property_divider.h"

#include <QPainter>

#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

InspectorDivider::InspectorDivider(QWidget* parent) : QWidget(parent) {
  setFixedSize(2 * kSpace + 1, kHeight);
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { update(); });
}

void InspectorDivider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(QRect(kSpace, 0, 1, kHeight), paletteOf(this).preset.border);
}

}  // namespace velmora
