/*
 * Paints a line one pixel high in the border colour of the shared settings palette, as wide as its
 * layout allows.
 */
#include "app/account/settings/views/settings_divider.h"

#include <QPainter>

#include "app/account/settings/views/settings_style.h"

namespace velmora {

SettingsDivider::SettingsDivider(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsDivider::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), settingsPalette().border);
}

}  // namespace velmora
