/*
 * Shows one day of the week: a header above a scrolling list of deadline cards and event tiles,
 * which also takes dropped events. Whatever changes, be it inputs, palette, shortcuts or a drag,
 * ends in rebuild, which works out the drop gap and then lays the content out again from inputs_.
 * During a drag, dragMoved keeps the carried event in candidate_ and the place in dropIndex_, and
 * dragLeft or dropped clears both. The column does not reorder its own events: dropped passes the
 * move to eventsProvider.
 */
#include "app/weekplan/screen/views/day_column.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/ui/presence/views/peer_dots.h"
#include "app/ui/drag/window_drag.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/add_button.h"
#include "app/ui/widgets/layout_emptying.h"
#include "app/ui/widgets/widgets_by_id.h"
#include "app/model/weekplan/calendar/day_item_key.h"
#include "app/model/weekplan/calendar/day_order.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/model/weekplan/events/week_plan_selection.h"
#include "app/weekplan/screen/drop_rules.h"
#include "app/weekplan/screen/views/day_column_header.h"
#include "app/weekplan/screen/views/deadline_card.h"
#include "app/weekplan/screen/views/drop_gap.h"
#include "app/weekplan/screen/views/event_menu.h"
#include "app/weekplan/screen/views/event_tile.h"
#include "app/weekplan/undo/week_plan_undo.h"

namespace velmora {

namespace {
constexpr int kColumnInset = 8;
constexpr int kColumnCardGap = 8;
constexpr char kEndGapId[] = "__end__";

bool containsId(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

// Creates the lasting parts once: header, scroll area, separator, end gap and hint. rebuild later
// fills contentLayout_ around them, so they must exist before the first call at the end.
DayColumn::DayColumn(StateContainer& container, DayColumnInputs inputs, Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      container_(&container),
      inputs_(std::move(inputs)),
      callbacks_(std::move(callbacks)),
      border_(this, 200, easeOutCurve(), QColor(), [this] { update(); }) {
  setObjectName("dayColumn");
  setAccessibleName(dayColumnTitle(inputs_.day));
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  setMinimumWidth(0);
  header_ = new DayColumnHeader(inputs_.day, inputs_.isToday, this);
  peerDots_ = new PeerDots(container, dayItemKey(inputs_.day), header_);
  header_->setPeerDots(peerDots_);
  connect(header_->addButton(), &AddButton::tapped, this, [this] {
    if (callbacks_.add) callbacks_.add();
  });
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Tab goes from control to control inside; the scroll area, which shows no mark, is no stop.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  content_ = new QWidget;
  content_->setObjectName("dayContent");
  contentLayout_ = new QVBoxLayout(content_);
  contentLayout_->setContentsMargins(0, 4, 0, kColumnInset);
  contentLayout_->setSpacing(0);
  scroll_->setWidget(content_);
  // These widgets cover most of the column and would get the mouse presses instead of it; the
  // filter hands presses on empty ground back to the column.
  content_->installEventFilter(this);
  scroll_->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kColumnInset, kColumnInset, kColumnInset, 0);
  layout->setSpacing(4);
  layout->addWidget(header_);
  layout->addWidget(scroll_, 1);
  separator_ = new QWidget(content_);
  separator_->setFixedHeight(1);
  separator_->setAttribute(Qt::WA_StyledBackground);
  separator_->installEventFilter(this);
  endGap_ = new DropGap(content_);
  hint_ = new QLabel(this);
  // The hint lies over the scroll area, so it must let the double-click it advertises through to
  // what is beneath.
  hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setFont(themeFont(FontFace::body, 400, 10));
  hint_->hide();

  watches_.push_back(container.listen(paletteProvider, [this](const auto&) { rebuild(); }));
  watches_.push_back(container.listen(shortcutBindingsProvider, [this](const auto&) { rebuild(); }));
  // Sets the first colour without animation, so the border does not fade in when the column
  // appears.
  border_.jumpTo(borderColor());
  rebuild();
}

DayColumn::~DayColumn() = default;

// Lets the same column show other events or another day. The drag state is kept, so a drag that
// hovers here goes on with the new events.
void DayColumn::setInputs(DayColumnInputs inputs) {
  inputs_ = std::move(inputs);
  setAccessibleName(dayColumnTitle(inputs_.day));
  header_->setDay(inputs_.day, inputs_.isToday);
  peerDots_->setItemId(dayItemKey(inputs_.day));
  rebuild();
}

EventTile* DayColumn::tileOf(const std::string& eventId) const {
  const auto found = tiles_.find(eventId);
  // Null for an unknown id, and also for a tile that has been destroyed, as the map holds guarded
  // pointers.
  return found == tiles_.end() ? nullptr : found->second.data();
}

std::vector<EventTile*> DayColumn::shownTiles() const {
  const std::set<std::string> dragged = dragSet();
  const std::vector<std::string>& published = container_->read(draggedEventIdsProvider);
  std::vector<EventTile*> shown;
  for (const Event& event : inputs_.events) {
    // Both tests are needed: dragSet is empty unless the drag is over this column, while the
    // published ids also cover the column the drag has left.
    if (dragged.contains(event.id()) || containsId(published, event.id())) continue;
    if (EventTile* tile = tileOf(event.id())) shown.push_back(tile);
  }
  return shown;
}

std::vector<DeadlineCard*> DayColumn::deadlineCards() const {
  std::vector<DeadlineCard*> cards;
  for (const QPointer<DeadlineCard>& card : cards_) {
    if (card) cards.push_back(card);
  }
  return cards;
}

AddButton* DayColumn::addButton() const { return header_->addButton(); }

// The ids of the drag over this column: the published ones, else the carried event alone.
std::set<std::string> DayColumn::dragSet() const {
  if (!candidate_) return {};
  const std::vector<std::string> ids = draggedIdsFor(container_->read(draggedEventIdsProvider), *candidate_);
  return {ids.begin(), ids.end()};
}

// A drag over the column outranks the accent of today.
QColor DayColumn::borderColor() const {
  const ThemePalette& palette = paletteOf(this);
  if (candidate_ || dragOver_) return palette.preset.textMuted;
  if (inputs_.isToday) return resolveAccentColor(palette);
  return palette.preset.border;
}

// The gap's titles and index must be ready before placeContent, which opens the gap from them.
// dragSet is empty without a candidate, so nothing is left out when no drag is here.
void DayColumn::rebuild() {
  const std::set<std::string> dragged = dragSet();
  gapTitles_.clear();
  if (candidate_) {
    // The titles are looked up among the provider's events, not in inputs_, because the dragged
    // events can come from other columns.
    for (const Event& event : orderEventsByDay(container_->read(eventsProvider))) {
      if (dragged.contains(event.id())) gapTitles_.push_back(QString::fromStdString(event.title()));
    }
  }
  gapIndex_.reset();
  if (candidate_) gapIndex_ = dropSlotIndex(inputs_.events, *candidate_, dragged, dropIndex_);
  placeContent();
  border_.animateTo(borderColor());
  placeHint();
  update();
}

// Empties the layout and fills it again in a fixed order: cards, separator, a gap and tile for
// each event, the end gap and a stretch. Tiles and gaps are reused by event id.
void DayColumn::placeContent() {
  // Tiles and cards stay the same widgets across rebuilds; gone ones are removed later, since a
  // tile may be telling us about itself from inside its own event.
  keepWidgetsById(
      tiles_,
      [this](const std::string& id, const EventTile&) {
        return std::any_of(inputs_.events.begin(), inputs_.events.end(),
                           [&id](const Event& event) { return event.id() == id; });
      },
      [this](const std::string& id, EventTile*) {
        // A gap belongs to the tile below it and goes when the tile goes.
        if (auto gap = gaps_.find(id); gap != gaps_.end()) {
          gap->second->hide();
          gap->second->deleteLater();
          gaps_.erase(gap);
        }
      });
  // The cards are made anew on each rebuild. The old ones are hidden at once, since deleteLater
  // leaves them alive until control is back in the event loop.
  for (const QPointer<DeadlineCard>& card : cards_) {
    if (!card) continue;
    card->hide();
    card->deleteLater();
  }
  cards_.clear();
  // The widgets must survive the emptying, because tiles, gaps and the separator are added again
  // below.
  emptyLayout(*contentLayout_, LeavingWidgets::kept);

  for (const Task& task : inputs_.deadlineTasks) {
    auto* card = new DeadlineCard(task, inputs_.now, content_);
    contentLayout_->addWidget(card);
    contentLayout_->addSpacing(kColumnCardGap);
    card->show();
    cards_.emplace_back(card);
  }
  // The line divides two groups, so it needs at least one card and one event.
  const bool withSeparator = !inputs_.deadlineTasks.empty() && !inputs_.events.empty();
  separator_->setVisible(withSeparator);
  separator_->setStyleSheet(QString("background: %1;").arg(paletteOf(this).preset.border.name(QColor::HexArgb)));
  if (withSeparator) {
    contentLayout_->addWidget(separator_);
    contentLayout_->addSpacing(kColumnCardGap);
  }

  const std::set<std::string> dragged = dragSet();
  const std::vector<std::string>& published = container_->read(draggedEventIdsProvider);
  // Counts the undragged events only, as dropSlotIndex does. With events A, B and C, B dragged and
  // gapIndex_ 1, the gap opens in front of C. An empty gapIndex_ equals no number, so every gap
  // stays closed.
  int shownIndex = 0;
  for (const Event& event : inputs_.events) {
    QPointer<EventTile>& tile = tiles_[event.id()];
    if (!tile) {
      tile = new EventTile(*container_, event, content_);
    } else {
      tile->setEvent(event);
    }
    // A dragged tile stays in the layout at no height: its own drag holds on to it.
    const bool isDragged = dragged.contains(event.id()) || containsId(published, event.id());
    if (!isDragged) {
      DropGap*& gap = gaps_[event.id()];
      if (!gap) gap = new DropGap(content_);
      gap->setOpen(gapIndex_ == shownIndex, gapTitles_);
      contentLayout_->addWidget(gap);
      gap->show();
      ++shownIndex;
    } else if (auto gap = gaps_.find(event.id()); gap != gaps_.end()) {
      // The gap of a dragged event is left out of the layout, so it is closed and hidden or it
      // would stay visible at its old place.
      gap->second->setOpen(false, {});
      gap->second->hide();
    }
    contentLayout_->addWidget(tile);
    tile->show();
  }
  // shownIndex is now the number of undragged events, so this gap stands for a drop after the last
  // tile, or at 0 in a column without events.
  endGap_->setOpen(gapIndex_ == shownIndex, gapTitles_);
  contentLayout_->addWidget(endGap_);
  endGap_->show();
  contentLayout_->addStretch(1);
}

// The hint shows while the pointer is over a column with neither events nor cards and no drag is
// above it. Text and colour are read at that moment, so they follow the current shortcut and
// palette.
void DayColumn::placeHint() {
  const bool show = hovered_ && inputs_.events.empty() && inputs_.deadlineTasks.empty() && !candidate_;
  if (show) {
    const ShortcutBinding* binding = container_->read(shortcutBindingsProvider).find("home.addEvent");
    hint_->setText(QStringLiteral("Double-click\nor ") +
                   (binding ? QString::fromStdString(formatShortcut(*binding)) : QString()));
    hint_->setStyleSheet(QString("color: %1;").arg(paletteOf(this).preset.textMuted.name(QColor::HexArgb)));
    hint_->setGeometry(scroll_->geometry());
    hint_->raise();
  }
  hint_->setVisible(show);
}

void DayColumn::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The hint is in no layout, so it has to follow the scroll area by hand.
  hint_->setGeometry(scroll_->geometry());
}

void DayColumn::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.fillPath(path, palette.preset.panel);
  // Falls back to the plain colour while the animation has no valid value to give.
  painter.setPen(QPen(border_.value().isValid() ? border_.value() : borderColor(), 1));
  painter.drawPath(path);
}

void DayColumn::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  hovered_ = true;
  if (callbacks_.hover) callbacks_.hover(true);
  placeHint();
}

void DayColumn::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  if (callbacks_.hover) callbacks_.hover(false);
  placeHint();
}

void DayColumn::mousePressEvent(QMouseEvent* event) {
  // A press on empty ground clears the selection. The event is accepted so that it does not travel
  // on to the parent widget.
  if (event->button() == Qt::LeftButton) container_->notifier(selectedEventIdsProvider).set({});
  event->accept();
}

void DayColumn::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && callbacks_.add) callbacks_.add();
  event->accept();
}

bool DayColumn::eventFilter(QObject* watched, QEvent* event) {
  // The event's position is relative to the watched widget, not to the column. That does no harm
  // as long as the two handlers read just the button.
  if (watched == content_ || watched == scroll_->viewport() || watched == separator_) {
    if (event->type() == QEvent::MouseButtonPress) {
      mousePressEvent(static_cast<QMouseEvent*>(event));
      return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
      mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
      return true;
    }
  }
  // A change of layout in the content also repaints the column around it.
  if (watched == content_ && event->type() == QEvent::LayoutRequest) update();
  return QWidget::eventFilter(watched, event);
}

// This check is what lets dragMoved and dropped call std::get<Event>, which throws for another
// kind of payload.
bool DayColumn::acceptsDrag(const DragPayload& payload) const { return std::holds_alternative<Event>(payload); }

// Runs for each move of the drag, so it rebuilds only when the carried event or the drop index has
// changed.
void DayColumn::dragMoved(const DragPayload& payload, const DragPosition& position) {
  const Event& carried = std::get<Event>(payload);
  bool changed = false;
  if (!dragOver_ || !candidate_ || candidate_->id() != carried.id()) {
    dragOver_ = true;
    candidate_ = carried;
    changed = true;
  }
  // The drop is judged at the feedback's top edge, which keeps the offset of the grab.
  double feedbackTop = position.global.y();
  if (WindowDrag* drag = WindowDrag::current(); drag && drag->feedback()) {
    feedbackTop = drag->feedback()->mapToGlobal(QPoint(0, 0)).y();
  }
  // Must follow the assignment of candidate_, since dragSet returns nothing without it and the
  // dragged tiles would be counted.
  const std::set<std::string> dragged = dragSet();
  std::vector<DropProbe> probes;
  for (const Event& event : inputs_.events) {
    if (dragged.contains(event.id())) continue;
    DropProbe probe;
    // Heights and centres are taken as they stand on screen now, open gap included;
    // computeDropIndex subtracts the gaps again. Without that, the opening gap would push tiles
    // down and make the index jump back and forth.
    if (auto gap = gaps_.find(event.id()); gap != gaps_.end() && gap->second->isVisible()) {
      probe.gapHeight = gap->second->height();
    }
    if (EventTile* tile = tileOf(event.id()); tile && tile->isVisible() && tile->height() > 0) {
      probe.tileCentreY = tile->mapToGlobal(QPointF(0, tile->height() / 2.0)).y();
    }
    probes.push_back(probe);
  }
  const int index = computeDropIndex(probes, feedbackTop);
  // An empty dropIndex_ differs from any number, so the first move over the column always
  // rebuilds.
  if (dropIndex_ != index) {
    dropIndex_ = index;
    changed = true;
  }
  if (changed) rebuild();
}

// Clearing the candidate closes the gap and lets the border return to its usual colour.
void DayColumn::dragLeft(const DragPayload&) {
  dragOver_ = false;
  dropIndex_.reset();
  candidate_.reset();
  rebuild();
}

void DayColumn::dropped(const DragPayload& payload, const DragPosition&) {
  const Event& carried = std::get<Event>(payload);
  const std::vector<std::string> ids = draggedIdsFor(container_->read(draggedEventIdsProvider), carried);
  // Worked out before the drag state is cleared, because it needs dropIndex_. The ids come from
  // the payload's event when none are published.
  const int index = untimedDropIndex(inputs_.events, {ids.begin(), ids.end()}, dropIndex_);
  dragOver_ = false;
  dropIndex_.reset();
  candidate_.reset();
  rebuild();
  // Container and day are taken out of the column first, so the calls that follow do not depend on
  // its members while the grid changes.
  StateContainer& container = *container_;
  const CalendarDate day = inputs_.day;
  // The calls below rebuild the grid, this column among them.
  container.notifier(draggedEventIdsProvider).set({});
  // Taken before the move, so that the snapshot holds the week as it was.
  snapshotWeekPlan(container);
  container.notifier(eventsProvider).moveEventsToDay(ids, day, index);
}

}  // namespace velmora
