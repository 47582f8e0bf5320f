/*
 * Shows an optional time as text in a box and lets a click or a key replace it. Both ways end in
 * openPicker, which asks picker_ for a time, stores it as text and then reports it. The picker is
 * a replaceable function, with the modal dialog of pickEventTime as the default.
 */
#include "app/weekplan/screen/views/time_field.h"

#include <QMouseEvent>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/weekplan/screen/views/date_field.h"
#include "app/weekplan/screen/views/event_pickers.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

std::string formatEventTime(QTime time) { return time.toString("HH:mm").toStdString(); }

// Blocks in exec until the dialog closes; anything but accepting it gives no time.
std::optional<QTime> pickEventTime(QWidget* anchor) {
  EventTimePicker picker(QTime::currentTime(), anchor);
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return picker.time();
}

TimeField::TimeField(std::optional<std::string> time, Changed onChange, QWidget* parent)
    : HoverAwareWidget(parent), time_(std::move(time)), onChange_(std::move(onChange)), picker_(pickEventTime) {
  setObjectName("timeField");
  // Tab reaches the field and Space or Enter opens its time picker, as a click does.
  activateByKeys(this, [this] { openPicker(); });
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TimeField::text() const { return time_ ? QString::fromStdString(*time_) : QStringLiteral("--:--"); }

QSize TimeField::sizeHint() const { return {200, 40}; }

void TimeField::openPicker() {
  const std::optional<QTime> picked = picker_(this);
  // Cancelling keeps the old text and reports nothing.
  if (!picked || !picked->isValid()) return;
  // Stored before the callback runs, so text() already gives the new time there; 9:05 becomes
  // "09:05".
  time_ = formatEventTime(*picked);
  update();
  if (onChange_) onChange_(*time_);
}

void TimeField::paintEvent(QPaintEvent*) {
  const ThemePreset& p = paletteOf(this).preset;
  paintPickerFieldBox(*this, text(), time_ ? p.text : p.textMuted, icons::deadline);
}

void TimeField::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the box does not open the picker.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openPicker();
}

}  // namespace velmora
