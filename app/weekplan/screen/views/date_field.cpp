/*
 * Shows a date in a box and lets the user change it through a modal day picker. A click or key
 * leads to openPicker, which runs picker_, stores the picked day and then reports it. Dates are
 * turned into local calendar days for display and picking, and back into a moment at local
 * midnight. paintPickerFieldBox keeps no state and serves other fields as well.
 */
#include "app/weekplan/screen/views/date_field.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/model/weekplan/calendar/calendar_date.h"
#include "app/weekplan/screen/views/event_pickers.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

namespace {
constexpr int kPickerFieldHeight = 40;

QDate qDateOf(const DateTime& moment) {
  const CalendarDate date = localDateOf(moment);
  return {date.year, date.month, date.day};
}
}  // namespace

QDate eventPickerStartDay(QDate day) { return std::clamp(day, kFirstEventPickerDay, kLastEventPickerDay); }

std::optional<QDate> pickEventDay(QDate startDay, QWidget* anchor) {
  // The picker is given a start day inside its own range; exec then blocks in a nested event loop
  // until the dialog closes.
  EventDayPicker picker(eventPickerStartDay(startDay), kFirstEventPickerDay, kLastEventPickerDay, anchor);
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return picker.pickedDay();
}

void paintPickerFieldBox(QWidget& field, const QString& text, const QColor& textColor, const icons::Icon& icon) {
  const ThemePalette& palette = paletteOf(&field);
  QPainter painter(&field);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  box.addRoundedRect(QRectF(field.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.fillPath(box, palette.preset.field);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.drawPath(box);
  painter.setFont(themeFont(FontFace::body, 400, 13));
  painter.setPen(textColor);
  // The text stops short of the icon: in a field 200 px wide it ends at 164 and the icon's box
  // begins at 168.
  painter.drawText(field.rect().adjusted(12, 0, -36, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
  drawIcon(painter, QRectF(field.width() - 32, 0, 20, field.height()), icon,
           palette.preset.textMuted, 16);
}

DateField::DateField(DateTime date, Changed onChange, QWidget* parent)
    : HoverAwareWidget(parent), date_(date), onChange_(std::move(onChange)), picker_(pickEventDay) {
  setObjectName("dateField");
  // Tab reaches the field and Space or Enter opens its calendar, as a click does.
  activateByKeys(this, [this] { openPicker(); });
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString DateField::text() const { return qDateOf(date_).toString("MM/dd/yyyy"); }

QSize DateField::sizeHint() const { return {200, kPickerFieldHeight}; }

void DateField::openPicker() {
  const std::optional<QDate> picked = picker_(qDateOf(date_), this);
  // A cancelled picker or an invalid day leaves the date as it was and reports nothing.
  if (!picked || !picked->isValid()) return;
  // The former time of day is lost here, even when the same day is picked again. The date is
  // stored before the callback, so text() already gives the new day inside it.
  date_ = atLocalTime({picked->year(), picked->month(), picked->day()}, 0, 0);
  update();
  if (onChange_) onChange_(date_);
}

void DateField::paintEvent(QPaintEvent*) {
  paintPickerFieldBox(*this, text(), paletteOf(this).preset.text, icons::calendar);
}

void DateField::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openPicker();
}

}  // namespace velmora
