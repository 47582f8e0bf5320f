#include "app/shell/frame/views/settings_entry_button.h"

#include <QPainter>

#include "app/account/settings/window/views/settings_dialog.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {
constexpr qreal kSettingsEntryIcon = 16;
}  // namespace

SettingsEntryButton::SettingsEntryButton(StateContainer& container, QWidget* parent) : QAbstractButton(parent) {
  setFixedSize(kSize, kSize);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("Settings"));
  setAttribute(Qt::WA_Hover);
  connect(this, &QAbstractButton::clicked, this, [this, &container] { openSettingsDialog(this, container); });
}

void SettingsEntryButton::paintEvent(QPaintEvent*) {
  const ThemePreset& palette = paletteOf(this).preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool active = underMouse() || isDown();
  if (active) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.raisedStrong);
    painter.drawRoundedRect(rect(), 8, 8);
  }
  drawIcon(painter, rect(), icons::gear, active ? palette.text : palette.textMuted, kSettingsEntryIcon);
}

}  // namespace velmora
