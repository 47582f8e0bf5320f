#pragma once

#include <QString>

class QWidget;

namespace velmora {

// Names the file of the control map; without it no map is kept.
inline constexpr const char* kControlMapVariable = "VELMORA_CONTROL_MAP";

// What a program that drives this one from outside (the journeys) can find on screen by name:
// one line per shown widget that carries an object name, an accessible name or a button text,
// and one per entry of an open menu, after a header line:
//   object name TAB accessible name TAB text TAB rectangle TAB shown TAB focus TAB enabled TAB class
// Rectangles are "left top width height" in the coordinates of mainWindow's window (the widget
// itself or the window it lies in); "shown" is the part that its parents do not clip away.
// Widgets with no part on screen are left out. Tabs and line breaks inside names and texts
// become spaces.
QString describeControls(const QWidget& mainWindow);

// When VELMORA_CONTROL_MAP names a file, keeps the control map of mainWindow's program there:
// looked at every 150 ms and written anew (a temporary file, then renamed over it) whenever it
// changed. Without the variable nothing is made and nothing runs.
void keepControlMapWhenAsked(QWidget* mainWindow);

}  // namespace velmora
