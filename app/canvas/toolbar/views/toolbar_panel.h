#pragma once

class QPainter;
class QWidget;

namespace velmora {

// The card of the canvas's floating toolbars and panels: the panel colour with a border and the
// theme's outline, inside the room the widget keeps round the card for its shadows. The shadows
// themselves lie beneath the widget (see PanelShadow::attachToCards), so the room stays free
// for the pointer.
void paintToolbarPanel(QPainter& painter, const QWidget& toolbar, double radius = 8);

}  // namespace velmora
