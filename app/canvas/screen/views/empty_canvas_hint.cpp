/*
 * Centres an icon and one line of text in the muted text colour, and rebuilds that line when the
 * shortcut changes.
 */
#include "app/canvas/screen/views/empty_canvas_hint.h"

#include <QPainter>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

EmptyCanvasHint::EmptyCanvasHint(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setShortcutText(QStringLiteral("Shift+A"));
}

void EmptyCanvasHint::setShortcutText(const QString& shortcut) {
  const QString next = QStringLiteral("Double-click or ") + shortcut + QStringLiteral(" for a new node");
  if (next == text_) return;
  text_ = next;
  update();
}

void EmptyCanvasHint::paintEvent(QPaintEvent*) {
  const QColor muted = paletteOf(this).preset.textMuted;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF metrics(font());
  const double textHeight = metrics.height();
  // The column is the 48 px icon, a 16 px gap and the text. In a widget 280 high with text 16 high
  // it takes 80, so the icon starts at 100 and the text at 164.
  const double top = (height() - (48 + 16 + textHeight)) / 2;
  drawIcon(painter, QRectF((width() - 48) / 2.0, top, 48, 48), icons::newNode, muted, 48);
  painter.setPen(muted);
  painter.drawText(QRectF(0, top + 64, width(), textHeight), Qt::AlignHCenter | Qt::AlignTop, text_);
}

}  // namespace velmora
