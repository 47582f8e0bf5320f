/*
 * Draws a one-pixel line as wide as its layout allows, looking up the colour at each paint so it
 * follows the theme.
 */
#include "app/ui/settings/views/settings_divider.h"

#include <QPainter>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

SettingsDivider::SettingsDivider(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsDivider::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), paletteOf(this).preset.border);
}

}  // namespace velmora
