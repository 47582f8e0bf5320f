#pragma once

class QPainter;
class QRectF;
class QWidget;

namespace velmora {

// The ring that shows which control has the keyboard focus. It is drawn for the whole program in
// one place, over the focused control, and only while the user works with the keys: a click
// hides it, the next key brings it back. Text fields mark their focus with their own border and
// large areas (pages, the canvas) get one just inside their edge, and only when Tab brought the
// keys to them.

// Properties a widget may set:
// - true: the widget paints its own focus mark (through keyboardFocusShown), none is laid over it;
inline constexpr char kOwnFocusMark[] = "velmoraOwnFocusMark";
// - a number: the corner radius of the ring, in logical pixels (round swatches give half their size).
inline constexpr char kFocusMarkRadius[] = "velmoraFocusMarkRadius";

// Starts drawing the rings; later calls do nothing. Needs a QApplication.
void installFocusMarks();

// Whether `widget` has the focus and the last input came from the keyboard, so that its mark shows.
bool keyboardFocusShown(const QWidget* widget);

// The widget that held the keyboard before a click moved it to `control` (a button of the frame,
// a toolbar's tool), while `control` still has it from that click; null otherwise. A dialog or
// menu opened by such a click gives the keys back there, to the page the user works on, rather
// than to the button that only took the focus on its way.
QWidget* focusBeforeClickOn(const QWidget* control);

// The ring in the accent colour, 2 px wide, just inside `area`.
void paintFocusMark(QPainter& painter, const QRectF& area, double radius);

}  // namespace velmora
