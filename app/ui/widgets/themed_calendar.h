#pragma once

class QCalendarWidget;
class QDialog;
class QWidget;

namespace velmora {

struct ThemePalette;

// A month calendar in the theme's colours and the program's own month arrows, without week
// numbers, with short day names and weekends in the ordinary text colour: every day picker of
// the program looks the same, whichever screen opens it.
void themeCalendar(QCalendarWidget& calendar, const ThemePalette& palette);

// A picker's own popup panel under `anchor`: frameless, in the surface colour with the theme's
// border and rounded corners.
void themePickerPanel(QDialog& dialog, QWidget* anchor);

}  // namespace velmora
