/*
 * Reports a left click and a key activation through the same tapped signal, so users of the button
 * need one connection. The glyph's colour is chosen anew at each paint from the hover state.
 */
#include "app/ui/widgets/add_button.h"

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include "app/ui/widgets/key_activation.h"

namespace velmora {

namespace {
constexpr int kIconSize = 14;
constexpr int kIconPadding = 4;
}  // namespace

AddButton::AddButton(const QString& tooltip, QWidget* parent) : HoverAwareWidget(parent) {
  setToolTip(tooltip);
  // The button shows no text, so its tooltip also serves as the name for screen readers.
  setAccessibleName(tooltip);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  activateByKeys(this, [this] { emit tapped(); });
}

// 14 + 2 * 4 makes a square of 22 px.
QSize AddButton::sizeHint() const { return {kIconSize + 2 * kIconPadding, kIconSize + 2 * kIconPadding}; }

void AddButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  drawIcon(painter, QRectF(kIconPadding, kIconPadding, kIconSize, kIconSize), icons::plus,
           isHovered() ? resolveAccentColor(palette) : palette.preset.textMuted, kIconSize);
}

void AddButton::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the button cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
}

}  // namespace velmora
