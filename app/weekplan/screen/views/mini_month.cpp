/*
 * Draws a small month card and reports clicks on its title or its days through two callbacks.
 * Painting, the cursor and the clicks all take their places from titleRect and dayRect, so what is
 * drawn and what reacts can't drift apart. These rectangles are worked out from the current size
 * on each call, and nothing has to be refreshed on a resize. Month, today and the days with events
 * are fixed at construction.
 */
#include "app/weekplan/screen/views/mini_month.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/weekplan/screen/zoom_rules.h"

namespace velmora {

namespace {
constexpr int kMiniOuter = 6;
constexpr int kMiniInner = 10;
constexpr int kMiniTitleGap = 6;

QFont miniTitleFont() { return themeFont(FontFace::body, 600, 12); }
}  // namespace

MiniMonth::MiniMonth(CalendarDate month, CalendarDate today, std::set<CalendarDate> eventDays,
                     std::function<void(CalendarDate)> onMonthTap, std::function<void(CalendarDate)> onDayTap,
                     QWidget* parent)
    : QWidget(parent),
      month_(month),
      today_(today),
      eventDays_(std::move(eventDays)),
      onMonthTap_(std::move(onMonthTap)),
      onDayTap_(std::move(onDayTap)) {
  // Without tracking Qt sends moves only while a button is held, and the cursor would not change
  // on a plain hover.
  setMouseTracking(true);
  setAccessibleName(QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate(month_.year, month_.month, 1), "MMMM yyyy"));
  // The widget has no size of its own to ask for; the layout around it decides.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

QRect MiniMonth::titleRect() const {
  const int inset = kMiniOuter + kMiniInner;
  return {inset, inset, width() - 2 * inset, QFontMetrics(miniTitleFont()).height()};
}

QRect MiniMonth::gridRect() const {
  const int inset = kMiniOuter + kMiniInner;
  // QRect::bottom() is the last row inside the rectangle, hence the + 1. A title 15 high covers 16
  // to 30, so the grid starts at 31 + 6 = 37.
  const int top = titleRect().bottom() + 1 + kMiniTitleGap;
  return {inset, top, width() - 2 * inset, height() - inset - top};
}

// Each edge is computed from the full grid size and not by adding up a rounded cell size, so
// neighbours share their edges and the last cell ends with the grid. In a grid 100 wide the
// columns start at 0, 14, 28, 42 and 57: most are 14 wide, the fourth is 15.
std::optional<QRect> MiniMonth::dayRect(CalendarDate day) const {
  const std::array<CalendarDate, 42> dates = monthGridDates(month_);
  const QRect grid = gridRect();
  for (int i = 0; i < 42; ++i) {
    if (dates[static_cast<std::size_t>(i)] != day || day.month != month_.month) continue;
    const int r = i / 7;
    const int c = i % 7;
    const int left = grid.left() + grid.width() * c / 7;
    const int top = grid.top() + grid.height() * r / 6;
    return QRect(left, top, grid.left() + grid.width() * (c + 1) / 7 - left, grid.top() + grid.height() * (r + 1) / 6 - top);
  }
  return std::nullopt;
}

// Days of neighbouring months have no rectangle, so a position over their cells finds nothing.
std::optional<CalendarDate> MiniMonth::dayAt(QPoint position) const {
  for (const CalendarDate day : monthGridDates(month_)) {
    if (const std::optional<QRect> cell = dayRect(day); cell && cell->contains(position)) return day;
  }
  return std::nullopt;
}

void MiniMonth::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const ThemePreset& p = palette.preset;
  const QColor accent = resolveAccentColor(palette);
  const bool currentMonth = today_.year == month_.year && today_.month == month_.month;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  // The extra half pixel puts the border, 1 wide, on pixel centres, so antialiasing doesn't smear
  // it over two rows.
  card.addRoundedRect(QRectF(rect()).adjusted(kMiniOuter + 0.5, kMiniOuter + 0.5, -kMiniOuter - 0.5, -kMiniOuter - 0.5), 12, 12);
  painter.fillPath(card, p.panel);
  painter.setPen(QPen(currentMonth ? accent : p.border, 1));
  painter.drawPath(card);
  painter.setFont(miniTitleFont());
  painter.setPen(currentMonth ? accent : p.text);
  painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter,
                   QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate(month_.year, month_.month, 1), "MMMM"));
  for (const CalendarDate day : monthGridDates(month_)) {
    const std::optional<QRect> cell = dayRect(day);
    if (!cell) continue;
    const bool isToday = day == today_;
    painter.setFont(themeFont(FontFace::body, isToday ? 700 : 400, 9));
    painter.setPen(isToday ? accent : p.textSecondary);
    const int numberHeight = QFontMetrics(painter.font()).height();
    // The 4 stands for the dot of 3 and the gap of 1 above it. It is counted on days without a dot
    // too, so the numbers don't shift when there is one. With a number 12 high and the centre at
    // 50, the number covers 42 to 54 and the dot 55 to 58.
    const int top = cell->center().y() - (numberHeight + 4) / 2;
    painter.drawText(QRect(cell->left(), top, cell->width(), numberHeight), Qt::AlignCenter, QString::number(day.day));
    if (eventDays_.contains(day)) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(p.textSecondary);
      painter.drawEllipse(QRectF(cell->center().x() - 1.5, top + numberHeight + 1, 3, 3));
    }
  }
}

void MiniMonth::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  setCursor(titleRect().contains(at) || dayAt(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MiniMonth::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (titleRect().contains(at)) {
    // Either callback may be empty; the click then does nothing.
    if (onMonthTap_) onMonthTap_(month_);
  } else if (const std::optional<CalendarDate> day = dayAt(at); day && onDayTap_) {
    onDayTap_(*day);
  }
}

}  // namespace velmora
