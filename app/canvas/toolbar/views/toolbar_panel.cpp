/*
 * Paints a card from back to front: shadows, then the filled and bordered panel, then the theme's
 * outline. The card is the widget's rectangle less the shadows' extent, so the shadows have room
 * inside the widget.
 */
#include "app/canvas/toolbar/views/toolbar_panel.h"

#include <QPainter>
#include <QWidget>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"

namespace velmora {

void paintToolbarPanel(QPainter& painter, const QWidget& toolbar, double radius) {
  const ThemePalette& palette = paletteOf(&toolbar);
  const std::vector<BoxShadow> shadows = panelShadows(palette);
  const QRectF panel = QRectF(toolbar.rect()).marginsRemoved(QMarginsF(shadowExtent(shadows)));
  painter.setRenderHint(QPainter::Antialiasing);
  paintBoxShadows(painter, panel, radius, shadows);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.panel);
  // Half a pixel inwards centres the 1 px pen within a pixel: an edge at 10 is stroked from 10 to
  // 11 and not blurred across two pixels.
  painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  paintOutlineDecoration(painter, panel, outlineDecoration(palette, radius));
}

}  // namespace velmora
