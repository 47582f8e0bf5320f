/*
 * Paints one event as a card and turns the mouse on it into a selection, a menu, the event dialog
 * or a drag. Selection, hover and dragged ids live in providers of the state container rather than
 * in the tile, so tiles learn of each other's changes through the listeners set up in the
 * constructor. A drag publishes its ids, and the tiles that find their own id among them shrink to
 * nothing until the list changes again. Height and painting measure the text with the same helpers
 * and constants, so a change to one has to be made in the other.
 */
#include "app/weekplan/screen/views/event_tile.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/ui/drag/window_drag.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/model/weekplan/calendar/day_order.h"
#include "app/model/weekplan/categories/categories_provider.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/model/weekplan/events/week_plan_selection.h"
#include "app/weekplan/screen/views/event_card_decoration.h"
#include "app/weekplan/screen/views/event_dialog.h"
#include "app/weekplan/screen/views/event_drag_feedback.h"
#include "app/weekplan/screen/views/event_menu.h"
#include "app/weekplan/screen/views/event_text_layout.h"

namespace velmora {

namespace {
constexpr int kTilePaddingX = 10;
constexpr int kTilePaddingY = 8;
// The room kept right of the title: the drag handle's while hovered (kept always, so a hover
// never wraps the title anew) and the pin's on a pinned event.
constexpr int kTileGripWidth = 18;
constexpr int kTilePinWidth = 16;
constexpr int kTileHoverMs = 140;
constexpr int kTileCollapseMs = 180;

QFont tileTitleFont() { return themeFont(FontFace::body, 500, 12); }
QFont tileTimeFont() { return themeFont(FontFace::body, 400, 10); }

bool isShiftHeld(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::ShiftModifier); }
}  // namespace

// The selection is a set sorted by id, so it can't give the day order itself; the events are
// collected first and orderEventsByDay sorts them. With a, b and c selected, dragging b moves all
// three, while dragging d moves d alone and leaves the selection as it is. A selected id that has
// no event in eventsProvider drops out here.
std::vector<std::string> dragListIds(StateContainer& container, const Event& event) {
  const std::set<std::string>& selected = container.read(selectedEventIdsProvider);
  if (!selected.contains(event.id()) || selected.size() <= 1) return {event.id()};
  std::vector<Event> chosen;
  for (const Event& candidate : container.read(eventsProvider)) {
    if (selected.contains(candidate.id())) chosen.push_back(candidate);
  }
  std::vector<std::string> ids;
  for (const Event& ordered : orderEventsByDay(chosen)) ids.push_back(ordered.id());
  return ids;
}

void selectEventTile(StateContainer& container, const Event& event, bool shiftHeld) {
  std::set<std::string> selection;
  if (shiftHeld) {
    selection = container.read(selectedEventIdsProvider);
    // erase returns 0 when the id was not in the set, and only then is it inserted. Shift-clicking
    // the only selected event therefore leaves an empty selection.
    if (!selection.erase(event.id())) selection.insert(event.id());
  } else {
    selection.insert(event.id());
  }
  container.notifier(selectedEventIdsProvider).set(std::move(selection));
}

// The two animations report differently: scale_ changes only the painting and asks for a repaint,
// while shown_ changes the height and has to make the layout ask for it again.
EventTile::EventTile(StateContainer& container, Event event, QWidget* parent)
    : QWidget(parent),
      container_(&container),
      event_(std::move(event)),
      scale_(this, kTileHoverMs, easeOutCurve(), 1.0, [this] { update(); }),
      shown_(this, kTileCollapseMs, easeOutCurve(), 1.0, [this] { updateGeometry(); }) {
  setCursor(Qt::OpenHandCursor);
  setAccessibleName(QString::fromStdString(event_.title()));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The title may wrap to a second line in a narrow column, so the layout has to ask
  // heightForWidth instead of relying on one fixed height.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  watches_.push_back(container.listen(selectedEventIdsProvider, [this](const auto&) { update(); }));
  watches_.push_back(container.listen(categoriesProvider, [this](const auto&) { update(); }));
  watches_.push_back(container.listen(paletteProvider, [this](const auto&) { update(); }));
  watches_.push_back(container.listen(draggedEventIdsProvider, [this](const auto&) { followDraggedIds(); }));
  const std::vector<std::string>& dragged = container.read(draggedEventIdsProvider);
  // A tile built while its event is being dragged, for example after its list reloaded, starts at
  // height 0 instead of showing the event in its old place.
  if (std::find(dragged.begin(), dragged.end(), event_.id()) != dragged.end()) shown_.jumpTo(0.0);
}

EventTile::~EventTile() {
  // A tile removed mid-drag (its list reloaded) cannot end the drag any more.
  if (WindowDrag* drag = WindowDrag::current(); drag && drag->source() == this) drag->cancel();
}

void EventTile::setEvent(Event event) {
  event_ = std::move(event);
  setAccessibleName(QString::fromStdString(event_.title()));
  // A new title or start time can change the height. The repaint is asked for separately, as the
  // new content may well need the same size.
  updateGeometry();
  update();
}

bool EventTile::isSelected() const { return container_->read(selectedEventIdsProvider).contains(event_.id()); }

void EventTile::followDraggedIds() {
  const std::vector<std::string>& dragged = container_->read(draggedEventIdsProvider);
  const bool isDragged = std::find(dragged.begin(), dragged.end(), event_.id()) != dragged.end();
  // Runs in each tile on every change of the list, so clearing the list is enough to bring all
  // dragged tiles back to full height.
  shown_.animateTo(isDragged ? 0.0 : 1.0);
}

// At a width of 160 the text gets 160 - 20 - 18 = 122, or 106 on a pinned event. The floor of 20
// keeps the wrapping width positive in a very narrow column.
int EventTile::textWidth(int width) const {
  const int icons = kTileGripWidth + (event_.isPinned() ? kTilePinWidth : 0);
  return std::max(20, width - 2 * kTilePaddingX - icons);
}

// The height at rest, including the gap below the card. An empty title still counts as one line,
// because wrappedLines returns at least one. The minimum of 14 is the height of the grip icon, so
// the smallest tile is 14 + 16 + 8 = 38 high.
int EventTile::fullHeight(int width) const {
  int content = wrappedTextHeight(QString::fromStdString(event_.title()), tileTitleFont(), textWidth(width), 2);
  if (event_.startTime()) content += 2 + QFontMetrics(tileTimeFont()).height();
  return std::max(content, 14) + 2 * kTilePaddingY + kBottomGap;
}

int EventTile::heightForWidth(int width) const {
  // Halfway through a collapse a tile of 50 takes 25, so the tiles below it move up gradually.
  return static_cast<int>(std::round(fullHeight(width) * shown_.value()));
}

// Before the layout has given the tile a width, the height is worked out for 160.
QSize EventTile::sizeHint() const { return {160, heightForWidth(width() > 0 ? width() : 160)}; }

void EventTile::paintEvent(QPaintEvent*) {
  // Near the end of a collapse only the bottom gap is left, and the card would have no height or a
  // negative one.
  if (height() <= kBottomGap) return;
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card(0, 0, width(), height() - kBottomGap);
  const QPointF centre = card.center();
  // Moving the origin to the centre and back makes the card grow evenly to all sides; scaling
  // alone would push it away from the top left corner.
  painter.translate(centre);
  painter.scale(scale_.value(), scale_.value());
  painter.translate(-centre);
  const QColor color = eventTileColor(event_, container_->read(categoriesProvider), palette);
  paintEventCard(painter, card, eventCardDecoration(palette, color, hovered_), palette);
  if (isSelected()) {
    QPainterPath ring;
    // The inset is half the pen width of 1.5, so the whole stroke lies inside the card.
    ring.addRoundedRect(card.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    painter.setPen(QPen(palette.preset.focus, 1.5));
    painter.drawPath(ring);
  }
  const QString title = QString::fromStdString(event_.title());
  painter.setPen(palette.preset.text);
  drawWrappedText(painter, QPointF(kTilePaddingX, kTilePaddingY), title, tileTitleFont(), textWidth(width()), 2);
  if (event_.startTime()) {
    // The time sits 2 below the wrapped title, the same offset fullHeight adds; the two must stay
    // equal or the time no longer fits the height.
    const int top = kTilePaddingY + wrappedTextHeight(title, tileTitleFont(), textWidth(width()), 2) + 2;
    painter.setFont(tileTimeFont());
    painter.setPen(palette.preset.textMuted);
    painter.drawText(QRectF(kTilePaddingX, top, textWidth(width()), QFontMetrics(tileTimeFont()).height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(*event_.startTime()));
  }
  // Icons are placed from the right edge inwards. On a tile 160 wide this is 152: the grip covers
  // 138 to 152 and the pin then 122 to 134, clear of the pinned text that ends at 116. Without
  // hover the pin takes the outer place, 140 to 152.
  qreal right = card.right() - kTilePaddingX + 2;
  if (hovered_) {
    drawIcon(painter, QRectF(right - 14, kTilePaddingY, 14, 14), icons::grip, palette.preset.textMuted, 14);
    right -= 18;
  }
  if (event_.isPinned()) {
    drawIcon(painter, QRectF(right - 12, kTilePaddingY + 1, 12, 12), icons::pin, palette.preset.textMuted, 12);
  }
}

void EventTile::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  hovered_ = true;
  scale_.animateTo(1.02);
  container_->notifier(hoveredEventProvider).set(event_);
  update();
}

void EventTile::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  scale_.animateTo(1.0);
  // Another tile may have taken the hover already; its claim stays.
  const std::optional<Event>& hovered = container_->read(hoveredEventProvider);
  if (hovered && hovered->id() == event_.id()) container_->notifier(hoveredEventProvider).set(std::nullopt);
  update();
}

void EventTile::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The press is only remembered. Selecting waits for the release, because the press may still
    // turn into a drag.
    dragStart_.press(event->position().toPoint());
    setCursor(Qt::ClosedHandCursor);
  } else if (event->button() == Qt::RightButton) {
    showEventMenu(event->globalPosition().toPoint());
  }
  event->accept();
}

void EventTile::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) && dragStart_.movedFarEnough(event->position().toPoint())) {
    const QPoint grabPoint = *dragStart_.pressedAt();
    // Cleared before the drag starts, so further moves don't start a second one and the release
    // doesn't count as a click. The grab point has to be read first.
    dragStart_.reset();
    startDrag(grabPoint, event->globalPosition().toPoint());
  }
  event->accept();
}

void EventTile::mouseReleaseEvent(QMouseEvent* event) {
  setCursor(Qt::OpenHandCursor);
  // Once a drag has begun there is no press left, and nothing is selected. A release outside the
  // tile drops the click as well.
  if (event->button() == Qt::LeftButton && dragStart_.isPressed()) {
    dragStart_.reset();
    if (rect().contains(event->position().toPoint())) {
      selectEventTile(*container_, event_, isShiftHeld(event->modifiers()));
    }
  }
  event->accept();
}

// Qt sends the second press of a double-click as this event instead of a press, so the release
// that follows finds no press and leaves the selection alone. The first click has already selected
// the event, or toggled it with Shift.
void EventTile::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  dragStart_.reset();
  openEventDialog(this, *container_, event_);
}

// The member hides the free function of the same name, so the call needs the namespace in front;
// without it the name would resolve to this method.
void EventTile::showEventMenu(QPoint globalPosition) { velmora::showEventMenu(this, *container_, event_, globalPosition); }

void EventTile::startDrag(QPoint grabPoint, QPoint globalPosition) {
  const std::vector<std::string> ids = dragListIds(*container_, event_);
  std::vector<Event> listed;
  // The outer loop runs over the ids to keep their day order in the feedback; looping over the
  // events first would give the provider's order.
  for (const std::string& id : ids) {
    for (const Event& candidate : container_->read(eventsProvider)) {
      if (candidate.id() == id) listed.push_back(candidate);
    }
  }
  auto* feedback = new EventDragFeedback(listed, container_->read(categoriesProvider), paletteOf(this));
  // This collapses the dragged tiles, this one included, through followDraggedIds.
  container_->notifier(draggedEventIdsProvider).set(ids);
  // The callback holds the container and not the tile, because the tile may be destroyed before or
  // while the drag ends. The container has to outlive the drag.
  StateContainer* state = container_;
  // A drop clears the ids itself; a drag that ends elsewhere puts the tiles back.
  WindowDrag::start(this, event_, feedback, grabPoint, globalPosition, [state](bool dropped) {
    if (!dropped) state->notifier(draggedEventIdsProvider).set({});
  });
}

}  // namespace velmora
