/*
 * Paints one day's title by hand and lets a row layout hold only the widgets at its right end. The
 * constructor builds the row as a stretch and the add button; peer dots may be slotted in between
 * later. Day and today flag are kept as state, and each repaint derives text and colours from
 * them.
 */
#include "app/weekplan/screen/views/day_column_header.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <array>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/add_button.h"

namespace velmora {

QString dayColumnTitle(CalendarDate day) {
  static const std::array<const char*, 7> names = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // The index needs weekdayOf to return 1 for Monday up to 7 for Sunday: a Monday the 9th reads
  // names[0] and gives "Mon 9".
  return QString::fromLatin1(names[static_cast<std::size_t>(weekdayOf(day) - 1)]) + " " + QString::number(day.day);
}

DayColumnHeader::DayColumnHeader(CalendarDate day, bool isToday, QWidget* parent)
    : QWidget(parent), day_(day), isToday_(isToday) {
  setFixedHeight(36);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(10, 0, 6, 0);
  row_->setSpacing(4);
  row_->addStretch(1);
  add_ = new AddButton(tr("New event"));
  row_->addWidget(add_);
}

void DayColumnHeader::setPeerDots(QWidget* dots) {
  // Only the first widget is taken; later calls change nothing.
  if (peerDots_) return;
  peerDots_ = dots;
  // Inserting at the button's own index pushes the button one place to the right.
  row_->insertWidget(row_->indexOf(add_), dots, 0, Qt::AlignVCenter);
}

void DayColumnHeader::setDay(CalendarDate day, bool isToday) {
  if (day == day_ && isToday == isToday_) return;
  day_ = day;
  isToday_ = isToday;
  // The title is painted rather than held in a label, so a repaint is enough.
  update();
}

QString DayColumnHeader::text() const { return dayColumnTitle(day_); }

void DayColumnHeader::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (isToday_) {
    QColor ground = accent;
    ground.setAlphaF(0.12);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, ground);
  }
  painter.setFont(themeFont(FontFace::body, 600, 14));
  painter.setPen(isToday_ ? accent : palette.preset.text);
  painter.drawText(rect().adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace velmora
