/*
 * Shows a column's cards in a scrolling list, with widgets only for those near the viewport or
 * held by the user, and takes cards dropped on it. cards_, heights_ and orderOf_ describe the same
 * cards and must change together; cards_ stays sorted by drawnBefore because lookups are binary
 * searches. State changes go through rebuild, which opens and closes slots, has layoutList place
 * everything and reports the drag to peers. layoutList repeats placeOnce until the measured
 * heights match the assumed ones, up to four times. A drag fills candidate_ and dropIndex_, which
 * dropped turns into a moveTask call.
 */
#include "app/boards/views/column_view.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

#include "app/boards/board_layout.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/model/boards/task_undo.h"
#include "app/boards/peer_placement.h"
#include "app/model/boards/undo/card_clipboard.h"
#include "app/boards/views/card_drop_slot.h"
#include "app/boards/views/column_header.h"
#include "app/boards/views/new_task_field.h"
#include "app/boards/views/task_card.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/presence/presence_provider.h"
#include "app/model/presence/presence_sender.h"
#include "app/ui/drag/window_drag.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/focus_order.h"
#include "app/ui/widgets/widgets_by_id.h"

namespace velmora {

namespace {
constexpr int kColumnRadius = 10;
constexpr int kListPadding = 12;
constexpr int kEmptyAreaHeight = 32;
constexpr int kHighlightMs = 200;
// Until a card of the column was measured: a card with a one-line title and the meta row.
constexpr int kTypicalCardHeight = 84;
// Cards this far above and below the viewport have widgets too, at least.
constexpr int kLeastMargin = 300;
}  // namespace

// The column's rounded surface: 1 px border, or 2 px in the accent with a glow while a card is
// dragged over the column.
class ColumnPanel : public QWidget {
 public:
  explicit ColumnPanel(QWidget* parent)
      : QWidget(parent), highlight_(this, kHighlightMs, easeOutCurve(), 0, [this] { update(); }) {}

  void setHighlighted(bool highlighted) { highlight_.animateTo(highlighted ? 1.0 : 0.0); }
  qreal highlight() const { return highlight_.value(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    const QColor accent = resolveAccentColor(palette);
    const qreal t = highlight_.value();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = 1 + t;
    // The outline is stroked half inside and half outside its path, so the path moves in by half
    // the border: 0.5 px at rest, 1 px when highlighted. The stroke then ends at the widget's edge
    // in both cases.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    if (t > 0) {
      // The accent glow, drawn inward as far as the panel's own edge lets it show.
      for (int ring = 4; ring >= 1; --ring) {
        QColor glow = accent;
        // Fully lit, ring 1 at the edge gets an alpha of 0.1 and ring 4, 3 px further in, 0.025.
        // The panel's fill is painted over them afterwards.
        glow.setAlphaF(0.2 * t * (5 - ring) / 4.0 * 0.5);
        QPainterPath halo;
        halo.addRoundedRect(QRectF(rect()).adjusted(ring - 1, ring - 1, 1 - ring, 1 - ring), kColumnRadius, kColumnRadius);
        painter.fillPath(halo, glow);
      }
    }
    QPainterPath path;
    path.addRoundedRect(box, kColumnRadius, kColumnRadius);
    painter.fillPath(path, palette.preset.panel);
    QColor edge = palette.preset.border;
    // Each channel moves in a straight line from the border colour at t = 0 to the accent at t =
    // 1, in step with the border's width.
    edge = QColor::fromRgbF(edge.redF() + (accent.redF() - edge.redF()) * t,
                            edge.greenF() + (accent.greenF() - edge.greenF()) * t,
                            edge.blueF() + (accent.blueF() - edge.blueF()) * t,
                            edge.alphaF() + (accent.alphaF() - edge.alphaF()) * t);
    painter.setPen(QPen(edge, border));
    painter.drawPath(path);
  }

 private:
  AnimatedValue<qreal> highlight_;
};

ColumnView::ColumnView(StateContainer& container, BoardColumn column, std::string boardId, Callbacks callbacks,
                       QWidget* parent)
    : QWidget(parent),
      container_(&container),
      column_(std::move(column)),
      boardId_(std::move(boardId)),
      callbacks_(std::move(callbacks)) {
  setAccessibleName(QString::fromStdString(column_.name()));
  panel_ = new ColumnPanel(this);
  // The header starts with a count of 0; the real one arrives with the cards.
  header_ = new ColumnHeader(container, boardId_, column_, 0,
                             ColumnHeader::Callbacks{.addCard = [this] { setAddingTask(true); },
                                                     .dragStarted = [this] {
                                                       if (callbacks_.columnDragStarted) callbacks_.columnDragStarted();
                                                     },
                                                     .dragEnded = [this] {
                                                       if (callbacks_.columnDragEnded) callbacks_.columnDragEnded();
                                                     }},
                             panel_);
  scroll_ = new QScrollArea(panel_);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Tab goes from control to control inside; the scroll area, which shows no mark, is no stop.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list is as high as all its cards; only those near the viewport have widgets.
  scroll_->setWidgetResizable(false);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  list_ = new QWidget;
  list_->setObjectName("columnList");
  list_->installEventFilter(this);
  scroll_->setWidget(list_);
  scroll_->viewport()->installEventFilter(this);
  // Scrolling brings other cards near the viewport, and this call gives them widgets.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutList(); });
  auto* panelLayout = new QVBoxLayout(panel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  panelLayout->addWidget(header_);
  panelLayout->addWidget(scroll_, 1);
  marker_ = new PeerDropMarker(QColor(), list_);
  marker_->hide();
  emptyArea_ = new QWidget(list_);
  emptyArea_->setFixedHeight(kEmptyAreaHeight);
  emptyArea_->hide();

  auto refresh = [this](const auto&) { rebuild(); };
  watches_.push_back(container.listen(presenceProvider, refresh));
  watches_.push_back(container.listen(activeSpaceProvider, refresh));
  watches_.push_back(container.listen(labelsProvider, [this](const auto&) {
    // Label bars change the cards' heights.
    std::fill(heights_.begin(), heights_.end(), -1);
    rebuild();
  }));
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { update(); });
  rebuild();
}

ColumnView::~ColumnView() = default;

void ColumnView::setColumn(BoardColumn column) {
  column_ = std::move(column);
  setAccessibleName(QString::fromStdString(column_.name()));
  header_->setColumn(column_, static_cast<int>(cards_.size()));
  rebuild();
}

// Replaces the whole content. Sorting comes first because the searches depend on it, and every
// height goes back to -1, unmeasured. Widgets of cards that stay are kept and given their new
// record, so focus, hover and a running drag survive; the others go when the list is laid out.
void ColumnView::setCards(std::vector<ColumnCard> cards) {
  std::sort(cards.begin(), cards.end(), drawnBefore);
  cards_ = std::move(cards);
  heights_.assign(cards_.size(), -1);
  orderOf_.clear();
  orderOf_.reserve(cards_.size());
  for (const ColumnCard& card : cards_) orderOf_.emplace(card.cardId, card.order);
  const TaskListNotifier& tasks = container_->notifier(tasksProvider);
  for (auto& [id, widget] : widgets_) {
    if (!widget || !orderOf_.count(id)) continue;
    if (const Task* task = tasks.findTask(id)) widget->setTask(*task);
  }
  cardsChanged();
}

// Applies single changes without sorting again. A known card is first taken out of its old place;
// a change with an order then puts it in at the new place, and one without an order ends as a
// removal. A card moved from index 3 to index 1 is thus erased at 3 and inserted at 1 with its
// height unmeasured.
void ColumnView::changeCards(const std::vector<CardChange>& changes) {
  if (changes.empty()) return;
  const TaskListNotifier& tasks = container_->notifier(tasksProvider);
  for (const CardChange& change : changes) {
    if (const auto old = orderOf_.find(change.id); old != orderOf_.end()) {
      // The search uses the old order, by which the card is still sorted; with the new one it
      // would look in the wrong place.
      const ColumnCard key{change.id, old->second};
      const auto at = std::lower_bound(cards_.begin(), cards_.end(), key, drawnBefore);
      if (at != cards_.end() && at->cardId == change.id) {
        // heights_ goes first because its position is worked out from the iterator, which the
        // erase on cards_ makes invalid.
        heights_.erase(heights_.begin() + (at - cards_.begin()));
        cards_.erase(at);
      }
      orderOf_.erase(old);
    }
    if (!change.order) continue;
    ColumnCard card{change.id, *change.order};
    const auto at = std::lower_bound(cards_.begin(), cards_.end(), card, drawnBefore);
    // The same order as for the removal: inserting into cards_ would invalidate the iterator that
    // gives the position here.
    heights_.insert(heights_.begin() + (at - cards_.begin()), -1);
    cards_.insert(at, card);
    // emplace does not overwrite, so this relies on the old entry having been erased above.
    orderOf_.emplace(change.id, *change.order);
    if (const auto widget = widgets_.find(change.id); widget != widgets_.end() && widget->second) {
      if (const Task* task = tasks.findTask(change.id)) widget->second->setTask(*task);
    }
  }
  cardsChanged();
}

void ColumnView::cardsChanged() {
  header_->setColumn(column_, static_cast<int>(cards_.size()));
  // If 5 cards shrink to 3 while slot 5 is chosen, the choice becomes slot 3, the one after the
  // last card.
  if (dropIndex_ && *dropIndex_ > cards_.size()) dropIndex_ = cards_.size();
  rebuild();
}

// orderOf_ supplies the second half of the sort key, which makes a binary search possible. An id
// that is not in the column gives nullopt.
std::optional<std::size_t> ColumnView::indexOf(const std::string& cardId) const {
  const auto order = orderOf_.find(cardId);
  if (order == orderOf_.end()) return std::nullopt;
  const auto at = std::lower_bound(cards_.begin(), cards_.end(), ColumnCard{cardId, order->second}, drawnBefore);
  if (at == cards_.end() || at->cardId != cardId) return std::nullopt;
  return static_cast<std::size_t>(at - cards_.begin());
}

std::size_t ColumnView::cardWidgetCount() const {
  // isVisibleTo asks about the list only, so the cards count even while the column itself is not
  // on screen.
  return static_cast<std::size_t>(std::count_if(widgets_.begin(), widgets_.end(), [](const auto& entry) {
    return entry.second && entry.second->isVisibleTo(entry.second->parentWidget());
  }));
}

void ColumnView::setAddingTask(bool adding) {
  if (adding == addingTask_) return;
  addingTask_ = adding;
  rebuild();
}

// Null for a card too far from the viewport to have a widget, as well as for one not in the
// column.
TaskCard* ColumnView::cardOf(const std::string& taskId) const {
  const auto found = widgets_.find(taskId);
  return found == widgets_.end() ? nullptr : found->second.data();
}

CardDropSlot* ColumnView::slotAt(std::size_t index) const {
  const auto found = slots_.find(index);
  return found == slots_.end() ? nullptr : found->second;
}

QWidget* ColumnView::listArea() const { return list_; }

NewTaskField* ColumnView::newTaskField() const { return newTaskField_.data(); }

// May be called as often as needed: widgets are reused, and a placement that did not change is not
// reported again.
void ColumnView::rebuild() {
  placeCards();
  panel_->setHighlighted(cardDragOver_ || candidate_.has_value());
  std::optional<std::string> candidateId;
  if (candidate_) candidateId = candidate_->id();
  reportCardPlacement(candidateId, dropIndex_);
}

// For n cards there are slots 0 to n: slot j lies above card j and slot n below the last card.
void ColumnView::placeCards() {
  const std::size_t n = cards_.size();
  std::optional<std::string> candidateId;
  if (candidate_) candidateId = candidate_->id();
  // Slots beyond the cards went with them.
  for (auto it = slots_.lower_bound(n + 1); it != slots_.end();) {
    it->second->hide();
    it->second->deleteLater();
    it = slots_.erase(it);
  }
  // placeOnce makes slots only near the viewport, so the chosen one is made here wherever it lies;
  // the loop below can open only slots that exist.
  if (dropIndex_ && cardSlotOpens(cards_, *dropIndex_, dropIndex_, candidateId, draggingTaskId_)) slotWidget(*dropIndex_);
  for (auto& [index, slot] : slots_) {
    slot->setOpen(cardSlotOpens(cards_, index, dropIndex_, candidateId, draggingTaskId_), candidate_);
  }
  const std::optional<PeerPlacement> peer =
      peerPlacementInColumn(*container_, boardId_, column_.id(), static_cast<std::int64_t>(n));
  peerIndex_.reset();
  // The index comes from a peer and need not fit the cards here. With 3 cards 0 to 3 are taken;
  // anything else shows no marker.
  if (peer && peer->index >= 0 && peer->index <= static_cast<std::int64_t>(n)) {
    peerIndex_ = peer->index;
    peerColor_ = peer->color;
  }
  if (addingTask_ && !newTaskField_) {
    newTaskField_ = new NewTaskField(*container_, boardId_, column_.id(), [this] {
      if (newTaskField_) newTaskField_->deleteLater();  // it tells us from inside its own event
      // Cleared before rebuild, so that the layout no longer counts the field that is about to be
      // deleted.
      newTaskField_ = nullptr;
      addingTask_ = false;
      rebuild();
    }, list_);
  }
  layoutList();
}

CardDropSlot* ColumnView::slotWidget(std::size_t index) {
  // A reference into the map, so the assignment below fills the entry that this lookup has just
  // created.
  CardDropSlot*& slot = slots_[index];
  if (!slot) {
    slot = new CardDropSlot(*container_, list_);
    std::optional<std::string> candidateId;
    if (candidate_) candidateId = candidate_->id();
    // A new slot gets its state at once: one that is scrolled into range during a drag would
    // otherwise stay closed until the next rebuild.
    slot->setOpen(cardSlotOpens(cards_, index, dropIndex_, candidateId, draggingTaskId_), candidate_);
  }
  return slot;
}

TaskCard* ColumnView::makeCard(const Task& task) {
  // The callbacks hold their own copy of the id, since the task passed in may be gone when they
  // run.
  const std::string id = task.id();
  auto* card = new TaskCard(
      *container_, task,
      [this, id] {
        // Besides steering the slots, this id keeps the card's widget alive in keepInRange while
        // the list scrolls away from it.
        draggingTaskId_ = id;
        rebuild();
      },
      [this] {
        draggingTaskId_.reset();
        rebuild();
      },
      list_);
  card->setArrowKeys([this, id](int key) { return moveKeysFrom(id, key); });
  return card;
}

// Up and Down go along the drawn order, not the order in which the card widgets were made; the
// ends keep the keys rather than let the list scroll.
bool ColumnView::moveKeysFrom(const std::string& taskId, int key) {
  const std::optional<std::size_t> at = indexOf(taskId);
  if (!at) return false;
  const std::size_t index = *at;
  // At the first card the answer is true without any move, which marks the key as used. Down does
  // the same at the last card.
  if (key == Qt::Key_Up) return index == 0 || focusCardAt(index - 1);
  if (key == Qt::Key_Down) return index + 1 >= cards_.size() || focusCardAt(index + 1);
  // Anything but Left counts as a step to the right here. The index goes along so that the focus
  // can stay at the same height in the next column.
  const int step = key == Qt::Key_Left ? -1 : 1;
  return callbacks_.arrowAcross ? callbacks_.arrowAcross(step, index) : true;
}

bool ColumnView::focusCardAt(std::size_t index) {
  if (cards_.empty()) return false;
  // An index past the end means the last card: 7 in a column of 3 becomes 2.
  index = std::min(index, cards_.size() - 1);
  // Only the cards near the viewport have widgets: the list scrolls to this one first.
  if (index < cardTops_.size()) {
    const int height = cardHeight(index);
    // Keeps the whole card and a closed slot on either side in view. For a card at 500 that is 84
    // px high, the centre is 542 and the margin 42 + 12, so 488 to 596 is shown.
    scroll_->ensureVisible(0, cardTops_[index] + height / 2, 0, height / 2 + CardDropSlot::kClosedHeight);
    // Scrolling lays the list out only if the bar really moved; this call covers the case where it
    // did not, so the card has its widget before the lookup.
    layoutList();
  }
  TaskCard* card = cardOf(cards_[index].cardId);
  if (!card) return false;
  card->setFocus(Qt::TabFocusReason);
  return true;
}

// An unmeasured card is taken to be as high as the first card ever measured here, and before that
// as high as the constant.
int ColumnView::cardHeight(std::size_t index) const {
  if (heights_[index] >= 0) return heights_[index];
  return typicalHeight_ > 0 ? typicalHeight_ : kTypicalCardHeight;
}

int ColumnView::slotHeight(std::size_t index, int cardWidth) const {
  const auto slot = slots_.find(index);
  return slot == slots_.end() ? CardDropSlot::kClosedHeight : slot->second->heightForWidth(cardWidth);
}

void ColumnView::layoutList() {
  // Placing resizes the list and moves the scroll bar, whose signal leads straight back here; the
  // flag ends that circle.
  if (layingOut_) return;
  layingOut_ = true;
  const int cardWidth = std::max(1, scroll_->viewport()->width() - 2 * kListPadding);
  if (cardWidth != measuredWidth_) {
    // Text wraps differently at another width, so no earlier measurement holds any longer.
    std::fill(heights_.begin(), heights_.end(), -1);
    measuredWidth_ = cardWidth;
  }
  // The card at the top of the viewport stays where it is when cards above it turn out higher
  // or lower than they were taken to be.
  std::optional<Anchor> anchor;
  const int top = scroll_->verticalScrollBar()->value();
  if (top > 0 && cardTops_.size() == cards_.size() && !cards_.empty()) {
    const auto below = std::upper_bound(cardTops_.begin(), cardTops_.end(), top);
    const std::size_t at = below == cardTops_.begin() ? 0 : static_cast<std::size_t>(below - cardTops_.begin()) - 1;
    // With card tops at 12, 108 and 204 and the list scrolled to 150, the card at 108 is the
    // anchor and its offset is -42. At the very top there is nothing above to hold still, and when
    // the number of cards has changed the old tops no longer fit, so neither case has an anchor.
    anchor = Anchor{cards_[at].cardId, cardTops_[at] - top};
  }
  // Cards made for the first time are measured; a few passes settle the positions.
  for (int pass = 0; pass < 4 && placeOnce(cardWidth, anchor); ++pass) {
  }
  layingOut_ = false;
  // Comes after the passes, as it needs the content height of the last one.
  fitPanel();
}

// Computes all positions from known or assumed heights, sets the scroll bar, makes the widgets now
// in range and measures them. True means that a height was assumed wrongly: if a card taken as 84
// px measures 104, those below it are 20 px too high and another pass is due.
bool ColumnView::placeOnce(int cardWidth, const std::optional<Anchor>& anchor) {
  const std::size_t n = cards_.size();
  cardTops_.resize(n);
  slotTops_.resize(n + 1);
  int y = 0;
  int markerTop = -1;
  // Only the slots with a widget can be other than closed; they are walked beside the cards.
  auto slot = slots_.begin();
  for (std::size_t j = 0; j <= n; ++j) {
    if (peerIndex_ && *peerIndex_ == static_cast<std::int64_t>(j)) {
      // Each round stacks the peer marker, slot j and card j in that order; the last round has no
      // card.
      markerTop = y;
      y += marker_->sizeHint().height();
    }
    slotTops_[j] = y;
    while (slot != slots_.end() && slot->first < j) ++slot;
    y += slot != slots_.end() && slot->first == j ? slot->second->heightForWidth(cardWidth) : CardDropSlot::kClosedHeight;
    if (j == n) break;
    cardTops_[j] = y;
    y += cardHeight(j);
  }
  const int tailTop = y;
  // Places the field after the last card in the Tab order.
  if (newTaskField_) newTaskField_->setProperty(kTabRank, static_cast<int>(n) + 1);
  if (addingTask_ && newTaskField_) {
    y += newTaskField_->hasHeightForWidth() ? newTaskField_->heightForWidth(cardWidth)
                                            : newTaskField_->sizeHint().height();
  } else if (n == 0) {
    y += kEmptyAreaHeight;
  }
  // Padding is added at the bottom only, as the first slot already leaves a gap at the top.
  contentHeight_ = y + kListPadding;
  const QSize listSize(scroll_->viewport()->width(), contentHeight_);
  // Must come before the scroll bar is set: the bar's range follows the list's height, and a value
  // beyond the old range would be cut.
  if (list_->size() != listSize) list_->resize(listSize);

  QScrollBar* bar = scroll_->verticalScrollBar();
  if (anchor) {
    if (const std::optional<std::size_t> at = indexOf(anchor->cardId)) {
      // If the card above the anchor grew by 16 px, the anchor's top goes from 108 to 124, and 124
      // + 42 = 166 keeps it where it was on screen. The clamp covers a list that has become
      // shorter.
      const int wanted = std::clamp(cardTops_[*at] - anchor->offset, 0, std::max(0, contentHeight_ - scroll_->viewport()->height()));
      if (bar->value() != wanted) bar->setValue(wanted);
    }
  }
  const int viewportHeight = scroll_->viewport()->height();
  // A viewport of 800 px gets another 800 on each side, one of 200 px gets 300.
  const int margin = std::max(viewportHeight, kLeastMargin);
  const int from = bar->value() - margin;
  const int to = bar->value() + viewportHeight + margin;
  const auto firstAfter = std::upper_bound(cardTops_.begin(), cardTops_.end(), from);
  // The last card that starts at or above the range's beginning, since its lower part can reach
  // into the range.
  const std::size_t first = firstAfter == cardTops_.begin() ? 0 : static_cast<std::size_t>(firstAfter - cardTops_.begin()) - 1;
  const std::size_t last = static_cast<std::size_t>(std::lower_bound(cardTops_.begin(), cardTops_.end(), to) - cardTops_.begin());
  // Before the measuring loop, so that cards which have just come into range are measured in this
  // same pass.
  keepInRange(first, last);

  bool changed = false;
  for (auto& [id, card] : widgets_) {
    const std::optional<std::size_t> at = indexOf(id);
    if (!card || !at) continue;
    const int height = card->heightForWidth(cardWidth);
    // The positions of this pass took the height known or the typical one.
    if (height != cardHeight(*at)) changed = true;
    // Stored only after the comparison above, which would otherwise find no difference.
    heights_[*at] = height;
    // Set once and then kept, so the assumed height of unmeasured cards does not shift as others
    // are measured.
    if (typicalHeight_ == 0) typicalHeight_ = height;
    card->setGeometry(kListPadding, cardTops_[*at], cardWidth, height);
    // Placed by hand in widgets made in no particular order: Tab follows the drawn order.
    card->setProperty(kTabRank, static_cast<int>(*at));
    card->show();
  }
  // Up to and including last, because the final card in range also needs the slot below it.
  for (std::size_t j = first; j <= std::min(last, n); ++j) slotWidget(j);
  for (auto it = slots_.begin(); it != slots_.end();) {
    CardDropSlot* slot = it->second;
    const std::size_t j = it->first;
    const bool inRange = j >= first && j <= last;
    // A slot out of range stays while it is open or still shrinking. Its height counts in the
    // layout, and removing it early would make the cards below jump.
    if (!inRange && !slot->isOpen() && slot->heightForWidth(cardWidth) == CardDropSlot::kClosedHeight) {
      slot->hide();
      slot->deleteLater();
      it = slots_.erase(it);
      continue;
    }
    slot->setGeometry(kListPadding, slotTops_[j], cardWidth, slot->heightForWidth(cardWidth));
    slot->show();
    ++it;
  }
  if (markerTop >= 0) {
    marker_->setColor(peerColor_);
    marker_->setGeometry(kListPadding, markerTop, cardWidth, marker_->sizeHint().height());
    marker_->show();
  } else {
    marker_->hide();
  }
  if (addingTask_ && newTaskField_) {
    newTaskField_->setGeometry(kListPadding, tailTop, cardWidth, y - tailTop);
    newTaskField_->show();
    emptyArea_->hide();
  } else if (n == 0) {
    emptyArea_->setGeometry(kListPadding, tailTop, cardWidth, kEmptyAreaHeight);
    emptyArea_->show();
  } else {
    emptyArea_->hide();
  }
  return changed;
}

// Widgets for the cards first..last (exclusive); the others' widgets go, but for a card the
// user holds: hovered, focused or dragged, which keeps its widget while it is in the column.
void ColumnView::keepInRange(std::size_t first, std::size_t last) {
  std::unordered_set<std::string> wanted;
  for (std::size_t j = first; j < last && j < cards_.size(); ++j) wanted.insert(cards_[j].cardId);
  // Only collected during the walk over widgets_ and cancelled after it, because the end of a drag
  // may call back into rebuild.
  std::vector<QPointer<TaskCard>> draggedAway;
  keepWidgetsById(
      widgets_,
      [&](const std::string& id, const TaskCard& card) {
        const bool held = card.isHovered() || card.isDragged() || card.hasFocus() || draggingTaskId_ == id;
        return orderOf_.count(id) > 0 && (wanted.count(id) > 0 || held);
      },
      [&draggedAway](const std::string&, TaskCard* card) {
        if (card && card->isDragged()) draggedAway.emplace_back(card);
      });
  // A card whose record went ends its drag now, not when its widget is freed.
  for (const QPointer<TaskCard>& card : draggedAway) {
    // Another card or column may own the drag by now, so only a drag that started from this very
    // card is cancelled.
    if (WindowDrag* drag = WindowDrag::current(); card && drag && drag->source() == card) drag->cancel();
  }
  const TaskListNotifier& tasks = container_->notifier(tasksProvider);
  for (const std::string& id : wanted) {
    // An existing widget is kept with its state; a card without a task record gets none, and its
    // place stays empty.
    if (widgets_.count(id)) continue;
    if (const Task* task = tasks.findTask(id)) widgets_[id] = makeCard(*task);
  }
}

void ColumnView::fitPanel() {
  const int content = header_->sizeHint().height() + contentHeight_;
  // The panel hugs its content until the column's height stops it. With a 44 px header and 300 px
  // of cards it is 344 px high in a column of 600, but 250 in one of 250, where the list scrolls.
  panel_->setGeometry(0, 0, width(), std::min(height(), content));
}

void ColumnView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitPanel();
}

bool ColumnView::eventFilter(QObject* watched, QEvent* event) {
  // A card or slot changing its height (hover, an opening slot) asks its parent, the list, again.
  if (watched == list_ && event->type() == QEvent::LayoutRequest) layoutList();
  // A new viewport size can change the cards' width and the range of cards that need widgets.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) layoutList();
  if ((watched == list_ || watched == scroll_->viewport()) && event->type() == QEvent::MouseButtonDblClick) {
    setAddingTask(true);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ColumnView::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // This view does not clear the target when the pointer leaves, so the column entered last
  // remains the one to paste into.
  container_->notifier(pasteTargetColumnProvider).set(column_.id());
}

// dragMoved and dropped read the payload as a Task without checking, so this must go on refusing
// everything else.
bool ColumnView::acceptsDrag(const DragPayload& payload) const { return std::holds_alternative<Task>(payload); }

void ColumnView::dragMoved(const DragPayload& payload, const DragPosition& position) {
  const Task& task = std::get<Task>(payload);
  bool changed = false;
  // The task is copied and the column rebuilt on the first move or for a different card, not on
  // each move of the pointer.
  if (!cardDragOver_ || !candidate_ || candidate_->id() != task.id()) {
    cardDragOver_ = true;
    candidate_ = task;
    changed = true;
  }
  // Ahead of the slot search, which needs positions that belong to the present cards.
  if (changed) rebuild();
  enterSlotAt(position.local);
}

// The slot under the pointer is the one entered; a slot left for a card keeps the choice.
void ColumnView::enterSlotAt(QPoint position) {
  const QRect visible(scroll_->viewport()->mapTo(this, QPoint()), scroll_->viewport()->size());
  // Slots scrolled out of sight have positions too, but only those inside the viewport can be
  // entered.
  if (!visible.contains(position) || slotTops_.size() != cards_.size() + 1) return;
  std::optional<std::string> candidateId;
  if (candidate_) candidateId = candidate_->id();
  const QPoint inList = list_->mapFrom(this, position);
  const int cardWidth = std::max(1, scroll_->viewport()->width() - 2 * kListPadding);
  if (inList.x() < kListPadding || inList.x() >= kListPadding + cardWidth) return;
  const auto after = std::upper_bound(slotTops_.begin(), slotTops_.end(), inList.y());
  // The pointer is above the first slot, which happens when a peer's marker stands at the top.
  if (after == slotTops_.begin()) return;
  const auto j = static_cast<std::size_t>(after - slotTops_.begin()) - 1;
  // With slot tops at 0, 96 and 192 and closed slots, y = 100 is in slot 1, which ends at 108. y =
  // 120 is over the card below it and leaves the earlier choice as it is.
  if (inList.y() >= slotTops_[j] + slotHeight(j, cardWidth)) return;
  if (dropIndex_ != j && cardSlotChosenOnEnter(cards_, j, candidateId)) {
    dropIndex_ = j;
    rebuild();
  }
}

void ColumnView::dragLeft(const DragPayload&) {
  cardDragOver_ = false;
  dropIndex_.reset();
  candidate_.reset();
  // Closes the open slot, takes the highlight away and tells the peers that no card is over this
  // column any more.
  rebuild();
}

void ColumnView::dropped(const DragPayload& payload, const DragPosition&) {
  const Task& task = std::get<Task>(payload);
  // Read before the state is cleared. A drop without a chosen slot goes to the end of the column.
  const std::size_t index = dropIndex_.value_or(cards_.size());
  cardDragOver_ = false;
  dropIndex_.reset();
  candidate_.reset();
  draggingTaskId_.reset();
  rebuild();
  // The undo step has to be recorded before the move, while the tasks are still as they were.
  recordTaskUndo(*container_);
  container_->notifier(tasksProvider).moveTask(task.id(), column_.id(), static_cast<std::int64_t>(index));
}

void ColumnView::reportCardPlacement(const std::optional<std::string>& candidateId,
                                     std::optional<std::size_t> dropIndex) {
  // The key is "id|2" over slot 2, "id|" before a slot is chosen and empty without a card.
  // Repeated rebuilds give the same key and send nothing.
  const std::string key = candidateId ? *candidateId + "|" + (dropIndex ? std::to_string(*dropIndex) : "") : "";
  if (lastPlacementKey_ == key) return;
  lastPlacementKey_ = key;
  // When the card leaves, the last one reported is named once more, this time without column or
  // index, which withdraws its placement.
  const std::optional<std::string> itemId = candidateId ? candidateId : lastPlacementTaskId_;
  if (!itemId) return;
  if (candidateId) lastPlacementTaskId_ = candidateId;
  ItemDraft draft{.itemId = *itemId};
  if (candidateId) {
    draft.columnId = column_.id();
    // Without a chosen slot the peers are told the end of the column, the same place where dropped
    // would put the card.
    draft.index = static_cast<std::int64_t>(dropIndex.value_or(cards_.size()));
  }
  QPointer<ColumnView> self = this;
  // Sent from the event loop, since rebuild may be running inside a provider's notification. The
  // draft is captured by value, and the view is checked again before it is used.
  QTimer::singleShot(0, this, [self, draft] {
    if (self) presenceSender(*self->container_).sendItemDraft(draft);
  });
}

}  // namespace velmora
