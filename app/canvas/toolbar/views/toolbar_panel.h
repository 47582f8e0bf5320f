#pragma once

class QPainter;
class QWidget;

namespace velmora {

// The card of the canvas's floating toolbars and panels: the panel colour with a border, the panel
// shadows (in the room the widget keeps round the card) and the theme's outline.
void paintToolbarPanel(QPainter& painter, const QWidget& toolbar, double radius = 8);

}  // namespace velmora
