#pragma once

#include <QDate>

#include <functional>
#include <optional>

#include "app/data/records/date_time.h"
#include "app/ui/icons.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

inline const QDate kFirstEventPickerDay(2020, 1, 1);
inline const QDate kLastEventPickerDay(2030, 1, 1);

// The day the picker opens on: the field's date, or the nearest selectable day when it lies
// outside the picker's range, so an event dated 2031 still opens the picker.
QDate eventPickerStartDay(QDate day);

// A box with the date as "MM/dd/yyyy" and a calendar icon; a click opens the day picker and a
// picked day is reported at local midnight. Cancelling the picker reports nothing.
class DateField : public HoverAwareWidget {
  Q_OBJECT

 public:
  using Changed = std::function<void(const DateTime&)>;
  // The modal picker; replaceable so tests pick without a nested event loop.
  using Picker = std::function<std::optional<QDate>(QDate startDay, QWidget* anchor)>;

  DateField(DateTime date, Changed onChange, QWidget* parent = nullptr);

  QString text() const;
  void setPicker(Picker picker) { picker_ = std::move(picker); }
  void openPicker();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  DateTime date_;
  Changed onChange_;
  Picker picker_;
};

// The toolkit's modal day picker, limited to the selectable days.
std::optional<QDate> pickEventDay(QDate startDay, QWidget* anchor);

// Paints the bordered box that the date and time fields share, with the icon at its right.
void paintPickerFieldBox(QWidget& field, const QString& text, const QColor& textColor, const icons::Icon& icon);

}  // namespace velmora
