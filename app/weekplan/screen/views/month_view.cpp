/*
 * Shows a month as weekday labels over 42 day cells. The constructor builds the widgets once, and
 * rebuild then fills them from the events and categories whenever one of the watched providers
 * changes. Each cell keeps the date it was built with, which rebuild reads back to pick its
 * events. Clicks don't pass through the view: the cells call the two callbacks directly.
 */
#include "app/weekplan/screen/views/month_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/presence/views/peer_dots.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/model/weekplan/calendar/day_item_key.h"
#include "app/model/weekplan/calendar/day_order.h"
#include "app/model/weekplan/categories/categories_provider.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/weekplan/screen/views/month_day_cell.h"
#include "app/weekplan/screen/zoom_rules.h"

namespace velmora {

MonthView::MonthView(StateContainer& container, CalendarDate month, std::function<void(CalendarDate)> onDayTap,
                     std::function<void(CalendarDate)> onDayDoubleTap, QWidget* parent)
    : QWidget(parent),
      container_(&container),
      month_(month),
      onDayTap_(std::move(onDayTap)),
      onDayDoubleTap_(std::move(onDayDoubleTap)) {
  setObjectName("monthView");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* labels = new QHBoxLayout;
  labels->setSpacing(0);
  // The labels have to follow the weekday order of the dates from monthGridDates, as nothing else
  // ties a column to its name.
  for (const char* name : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}) {
    auto* label = new QLabel(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(themeFont(FontFace::body, 400, 11));
    // HexArgb keeps the colour's alpha; the default form of name() would drop it.
    label->setStyleSheet(QString("color: %1;").arg(paletteOf(this).preset.textMuted.name(QColor::HexArgb)));
    labels->addWidget(label, 1);
  }
  layout->addLayout(labels);
  auto* grid = new QGridLayout;
  grid->setSpacing(0);
  layout->addLayout(grid, 1);
  const std::array<CalendarDate, 42> dates = monthGridDates(month_);
  for (std::size_t i = 0; i < dates.size(); ++i) {
    // The cell gets its parent when the grid, already part of this widget's layout, takes it. Only
    // the day is set here, as rebuild needs it to fill in the rest.
    auto* cell = new MonthDayCell({.day = dates[i]}, onDayTap_, onDayDoubleTap_);
    cell->setPeerDots(new PeerDots(container, dayItemKey(dates[i]), cell));
    // Row by row, seven to a row: index 16 lands in row 2, column 2, both counted from 0.
    grid->addWidget(cell, static_cast<int>(i / 7), static_cast<int>(i % 7));
    cells_.push_back(cell);
  }
  // The cells ignore their size hints, so equal stretches are what gives all rows and columns the
  // same share.
  for (int r = 0; r < 6; ++r) grid->setRowStretch(r, 1);
  for (int c = 0; c < 7; ++c) grid->setColumnStretch(c, 1);
  // The lambda is generic because the three providers hand over values of different types; rebuild
  // reads what it needs from the container.
  auto refresh = [this](const auto&) { rebuild(); };
  watches_.push_back(container.listen(eventsProvider, refresh));
  watches_.push_back(container.listen(categoriesProvider, refresh));
  watches_.push_back(container.listen(paletteProvider, refresh));
  rebuild();
}

void MonthView::rebuild() {
  // Today is read anew on each rebuild, so the marked day moves on with the next change after
  // midnight and not at midnight itself.
  const CalendarDate today = localDateOf(DateTime::now());
  const std::vector<Event>& events = container_->read(eventsProvider);
  const std::vector<Category>& categories = container_->read(categoriesProvider);
  for (MonthDayCell* cell : cells_) {
    // Copied out first, since setInputs replaces the inputs it comes from.
    const CalendarDate day = cell->inputs().day;
    // Cells keep their widgets (and hover); only their content is replaced.
    cell->setInputs({.day = day,
                                                           .inMonth = day.month == month_.month && day.year == month_.year,
                                                           .isToday = day == today,
                                                           .events = eventsForDay(events, day),
                     .categories = categories});
  }
}

}  // namespace velmora
