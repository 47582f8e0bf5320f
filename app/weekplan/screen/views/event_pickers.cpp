/*
 * Provides two small popups that let the user pick a day or a time next to an anchor widget. Both
 * take their look and position from stylePanel and report through the usual accept or reject of a
 * dialog. They store nothing in the plan themselves: the result stays in the picker, to be read
 * after it was accepted.
 */
#include "app/weekplan/screen/views/event_pickers.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/themed_calendar.h"

namespace velmora {

namespace {

QString rgba(const QColor& color) { return color.name(QColor::HexArgb); }

// The popup's own panel: surface colour, border and rounded corners of the theme.
void stylePanel(QDialog& dialog, QWidget* anchor) {
  // A popup window closes on a click outside it, which serves as leaving without a choice.
  dialog.setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  dialog.setAttribute(Qt::WA_StyledBackground);
  const ThemePalette& palette = paletteOf(anchor);
  const ThemePreset& p = palette.preset;
  const QColor accent = resolveAccentColor(palette);
  dialog.setFont(themeFont(FontFace::body, 400, 13));
  dialog.setStyleSheet(
      QStringLiteral("QDialog { background: %1; border: 1px solid %2; border-radius: 10px; }"
                     "QPushButton { background: transparent; color: %3; border: 1px solid %2; border-radius: 8px;"
                     " padding: 6px 14px; }"
                     "QPushButton:hover { border-color: %4; color: %4; }"
                     "QPushButton#pickerConfirm { background: %4; border-color: %4; color: %5; }")
          .arg(rgba(p.surface), rgba(p.border), rgba(p.textSecondary), rgba(accent), rgba(contrastTextColor(accent))));
  // Opens 4 px below the anchor's lower left corner: for an anchor 40 px high that is y = 44 in
  // its coordinates. Without an anchor the position is left to Qt.
  if (anchor) dialog.move(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
}

// The name also decides the look, since the style sheet of stylePanel fills the button called
// pickerConfirm with the accent colour. Auto-default is off so that Enter belongs to the button
// explicitly made the default.
QPushButton* textButton(const QString& text, const char* name) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(QIcon());
  button->setCursor(Qt::PointingHandCursor);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// The parent is the anchor's window and not the anchor, so the picker does not go down with an
// anchor that is destroyed while it is open.
EventDayPicker::EventDayPicker(QDate startDay, QDate firstDay, QDate lastDay, QWidget* anchor)
    : QDialog(anchor ? anchor->window() : nullptr) {
  setObjectName("eventDayPicker");
  stylePanel(*this, anchor);
  const ThemePalette& palette = paletteOf(anchor);

  calendar_ = new QCalendarWidget;
  calendar_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  calendar_->setDateRange(firstDay, lastDay);
  // A start day outside the range is moved to the nearest end: with 1 to 31 March allowed, 5 April
  // selects 31 March. firstDay must not be after lastDay, as std::clamp requires.
  calendar_->setSelectedDate(std::clamp(startDay, firstDay, lastDay));
  themeCalendar(*calendar_, palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addWidget(calendar_);
  const auto pick = [this](QDate day) {
    // The day is stored before accept(), because whoever reacts to the closing reads it then.
    picked_ = day;
    accept();
  };
  // activated covers the Enter key and clicked a single mouse click, so either one picks the day
  // and closes without a separate confirm button.
  connect(calendar_, &QCalendarWidget::activated, this, pick);
  connect(calendar_, &QCalendarWidget::clicked, this, pick);
}

EventTimePicker::EventTimePicker(QTime start, QWidget* anchor) : QDialog(anchor ? anchor->window() : nullptr) {
  setObjectName("eventTimePicker");
  stylePanel(*this, anchor);
  const ThemePalette& palette = paletteOf(anchor);
  const ThemePreset& p = palette.preset;
  const QColor accent = resolveAccentColor(palette);

  edit_ = new QTimeEdit(start);
  // Always two digits on a 24-hour clock, with hour and minute as the only sections to step
  // through.
  edit_->setDisplayFormat("HH:mm");
  edit_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  edit_->setAlignment(Qt::AlignCenter);
  edit_->setFont(themeFont(FontFace::body, 500, 22));
  edit_->setMinimumWidth(140);
  edit_->setStyleSheet(QStringLiteral("QTimeEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                                      " padding: 6px 10px; selection-background-color: %4; selection-color: %5; }"
                                      "QTimeEdit:focus { border-color: %4; }")
                           .arg(rgba(p.field), rgba(p.text), rgba(p.border), rgba(accent),
                                rgba(contrastTextColor(accent))));
  auto* cancel = textButton(QStringLiteral("Cancel"), "pickerCancel");
  auto* confirm = textButton(QStringLiteral("OK"), "pickerConfirm");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
  // Enter in the time confirms it.
  confirm->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(12);
  layout->addWidget(edit_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(confirm);
  layout->addLayout(buttons);
}

// Reads the edit's present value, which is there whether or not it was confirmed; the dialog's
// result tells the two apart.
QTime EventTimePicker::time() const { return edit_->time(); }

void EventTimePicker::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Typing starts with the hour: "1030" or "10:30" then Enter gives 10:30.
  edit_->setFocus(Qt::PopupFocusReason);
  edit_->setCurrentSection(QDateTimeEdit::HourSection);
  // With the hour selected, the first digits typed replace it instead of being added to the old
  // value.
  edit_->setSelectedSection(QDateTimeEdit::HourSection);
}

}  // namespace velmora
