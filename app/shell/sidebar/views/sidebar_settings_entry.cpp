/*
 * Paints a gear and a label as one clickable row and runs the given action on a left click or by
 * keyboard. A click takes two steps that share pressed_: the press sets it, and the release acts
 * only if it is set. Key activation calls the action directly and leaves pressed_ alone.
 */
#include "app/shell/sidebar/views/sidebar_settings_entry.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

SidebarSettingsEntry::SidebarSettingsEntry(std::function<void()> onTap, QWidget* parent)
    : HoverAwareWidget(parent), onTap_(std::move(onTap)) {
  setFixedHeight(38);
  setCursor(Qt::PointingHandCursor);
  activateByKeys(this, [this] {
    if (onTap_) onTap_();
  });
}

void SidebarSettingsEntry::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (isHovered()) painter.fillRect(rect(), palette.preset.raisedStrong);
  constexpr qreal kGearSize = 15;
  drawIcon(painter, QRectF(12, (height() - kGearSize) / 2, kGearSize, kGearSize), icons::gear, palette.preset.textSecondary,
           kGearSize);
  painter.setFont(themeFont(FontFace::body, 400, 12.5));
  painter.setPen(isHovered() ? palette.preset.text : palette.preset.textSecondary);
  // The text starts at 12 + 15 + 10 = 37, after the margin, gear and gap; in a row 280 wide it
  // gets 280 - 37 - 12 = 231.
  const int textLeft = 12 + static_cast<int>(kGearSize) + 10;
  painter.drawText(QRect(textLeft, 0, width() - textLeft - 12, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Settings"));
}

void SidebarSettingsEntry::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  pressed_ = true;
}

void SidebarSettingsEntry::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Dragging off the row before letting go cancels the click, and pressed_ is cleared either way.
  const bool tapped = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tapped && onTap_) onTap_();
}

}  // namespace velmora
