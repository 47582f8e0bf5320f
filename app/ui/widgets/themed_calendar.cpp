/*
 * Restyles existing Qt widgets from outside. Palette colours are written into style sheet text,
 * while the calendar's day formats and arrow icons are set through its own interface. The colours
 * are copied at the time of the call, so a later theme change shows only after another call. The
 * two functions do not depend on each other: one dresses a calendar, the other turns a dialog into
 * a popup.
 */
#include "app/ui/widgets/themed_calendar.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QTextCharFormat>
#include <QToolButton>

#include <utility>

#include "app/theme/color_rules.h"
#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {
// HexArgb keeps the alpha channel, which the default name() drops: black at alpha 128 becomes
// "#80000000".
QString argbText(const QColor& color) { return color.name(QColor::HexArgb); }
}  // namespace

void themeCalendar(QCalendarWidget& calendar, const ThemePalette& palette) {
  const ThemePreset& p = palette.preset;
  const QColor accent = resolveAccentColor(palette);
  calendar.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar.setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  calendar.setGridVisible(false);
  calendar.setFont(themeFont(FontFace::body, 400, 12));
  // The markers %1 to %8 are filled by the arguments in order, and several are used more than
  // once, so a new colour belongs at the end of the list or the markers must be renumbered.
  calendar.setStyleSheet(
      QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }"
                     "QCalendarWidget QToolButton { color: %2; background: transparent; border: none;"
                     " border-radius: 6px; padding: 4px 8px; }"
                     "QCalendarWidget QToolButton:hover { background: %3; }"
                     "QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }"
                     "QCalendarWidget QMenu { background: %1; color: %2; border: 1px solid %4; }"
                     "QCalendarWidget QSpinBox { background: %5; color: %2; border: 1px solid %4; border-radius: 4px;"
                     " selection-background-color: %6; }"
                     "QCalendarWidget QAbstractItemView { background: %1; color: %2; outline: 0;"
                     " selection-background-color: %6; selection-color: %7; }"
                     "QCalendarWidget QAbstractItemView:disabled { color: %8; }")
          .arg(argbText(p.surface), argbText(p.text), argbText(p.raisedStrong), argbText(p.border), argbText(p.field),
               argbText(accent), argbText(contrastTextColor(accent)), argbText(p.textMuted)));
  // The month arrows as the program's own glyphs instead of the platform's stock arrows.
  const std::pair<const char*, icons::Icon> arrows[] = {{"qt_calendar_prevmonth", icons::back},
                                                        {"qt_calendar_nextmonth", icons::forward}};
  // These are the object names Qt gives the buttons inside its calendar. If one is not found, that
  // button simply keeps its stock arrow.
  for (const auto& [name, icon] : arrows) {
    if (auto* button = calendar.findChild<QToolButton*>(QString::fromLatin1(name))) {
      button->setIcon(makeIcon(icon, p.textMuted, 16));
    }
  }
  // Qt shows Saturday and Sunday in red unless their weekday format says otherwise.
  QTextCharFormat days;
  days.setForeground(p.text);
  calendar.setWeekdayTextFormat(Qt::Saturday, days);
  calendar.setWeekdayTextFormat(Qt::Sunday, days);
  QTextCharFormat header;
  header.setForeground(p.textMuted);
  header.setBackground(p.surface);
  calendar.setHeaderTextFormat(header);
}

void themePickerPanel(QDialog& dialog, QWidget* anchor) {
  // Changing the window flags hides a visible widget, so this belongs before the dialog is shown.
  // As a popup it closes on a click outside it.
  dialog.setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  dialog.setAttribute(Qt::WA_StyledBackground);
  const ThemePreset& p = paletteOf(anchor).preset;
  dialog.setFont(themeFont(FontFace::body, 400, 13));
  dialog.setStyleSheet(QStringLiteral("QDialog { background: %1; border: 1px solid %2; border-radius: 10px; }")
                           .arg(argbText(p.surface), argbText(p.border)));
  // The left edges line up and the panel starts 4 px below the anchor: for an anchor 30 px high,
  // at y = 34 in its coordinates. Without an anchor the dialog is not moved.
  if (anchor) dialog.move(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
}

}  // namespace velmora
