/*
 * Shows a board as a sideways scrolling row of columns that can be dragged to new places, with
 * other members' cursors and dragged cards laid over it. rebuild() sorts the columns, keeps or
 * makes one target per column id, sets the drag look and the gaps, and ends in relayout(), which
 * places everything by hand. Column drags only change draggedColumnId_ and columnGapIndex_ and
 * then rebuild. Cards go another way: placeOf_ remembers where each one sits, and followTasks()
 * turns task changes into updates of single columns without a rebuild.
 */
#include "app/boards/views/board_view.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "app/boards/board_layout.h"
#include "app/model/colours/member_color.h"
#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/boards/views/add_list_button.h"
#include "app/boards/views/card_drag_feedback.h"
#include "app/boards/views/column_drop_slot.h"
#include "app/boards/views/column_header.h"
#include "app/boards/views/column_view.h"
#include "app/boards/views/new_list_dialog.h"
#include "app/boards/views/task_card_face.h"
#include "app/data/providers/derived_providers.h"
#include "app/model/presence/presence_provider.h"
#include "app/model/presence/presence_sender.h"
#include "app/ui/drag/drag_pointer_report.h"
#include "app/ui/presence/views/offscreen_peer_markers.h"
#include "app/ui/presence/views/peer_cursor_overlay.h"
#include "app/ui/drag/drop_target.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/add_button.h"
#include "app/ui/widgets/animated_value.h"
#include "app/ui/widgets/focus_order.h"
#include "app/ui/widgets/widgets_by_id.h"

namespace velmora {

namespace {
constexpr int kGhostWidth = 250;
constexpr qreal kGhostOpacity = 0.9;
constexpr int kFadeMs = 250;
constexpr qreal kDraggedOpacity = 0.4;
constexpr qreal kDraggedScale = 0.98;
constexpr int kRowEndPadding = 32;

// Paints a widget's picture faded and scaled about its centre: a dragged column stays in its
// place as a smaller, paler snapshot of itself, and its widgets go on working underneath.
class FadeScaleEffect : public QGraphicsEffect {
 public:
  explicit FadeScaleEffect(QObject* parent) : QGraphicsEffect(parent) {}
  void setLook(qreal opacity, qreal scale) {
    opacity_ = opacity;
    scale_ = scale;
    update();
  }

 protected:
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
    // The pixmap counts device pixels: at a ratio of 2, a 300 px column gives one 600 px wide. The
    // logical size is needed for the centre to fall in the middle of the column.
    const QRectF area(offset, picture.deviceIndependentSize());
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling works about the origin, so the centre is moved there and back again. At a scale of
    // 0.98 a 300 px column is drawn 294 px wide, 3 px in on either side.
    painter->translate(area.center());
    painter->scale(scale_, scale_);
    painter->translate(-area.center());
    painter->drawPixmap(offset, picture);
    painter->restore();
  }

 private:
  qreal opacity_ = 1;
  qreal scale_ = 1;
};
}  // namespace

// The row inside the horizontal scroll view; the board view places its children.
class BoardRow : public QWidget {
 public:
  explicit BoardRow(BoardView* board) : QWidget(nullptr), board_(board) {}

 protected:
  bool event(QEvent* event) override {
    // A child that calls updateGeometry() causes this request. The row has no layout to answer it,
    // so the board view places the children anew, which is how a child that changes its width
    // pushes along those to its right.
    if (event->type() == QEvent::LayoutRequest) board_->relayout();
    return QWidget::event(event);
  }

 private:
  BoardView* board_;
};

// A column's 300 px slot with the gap right of it: takes dropped columns, which land directly
// right of this column.
class ColumnTarget : public QWidget, public DropTarget {
 public:
  ColumnTarget(BoardView* board, ColumnView* column, QWidget* parent)
      : QWidget(parent),
        board_(board),
        column_(column),
        gap_(new ColumnDropSlot(this)),
        fade_(this, kFadeMs, columnMotionCurve(), 0, [this] { applyFade(); }) {
    column_->setParent(this);
    // setParent() hides a widget, so it has to be shown again.
    column_->show();
  }

  ColumnView* column() const { return column_; }
  ColumnDropSlot* gap() const { return gap_; }
  void setDragged(bool dragged) { fade_.animateTo(dragged ? 1.0 : 0.0); }
  qreal fade() const { return fade_.value(); }
  // The target grows by what its gap takes up, and relayout() moves the later columns by the same
  // amount.
  int occupiedWidth() const { return BoardView::kColumnPitch + gap_->occupiedWidth(); }

  bool acceptsDrag(const DragPayload& payload) const override {
    const auto* dragged = std::get_if<BoardColumn>(&payload);
    // A column is no target for itself, and a payload that holds no column gives a null pointer
    // and is refused.
    return dragged && dragged->id() != column_->column().id();
  }
  void dragMoved(const DragPayload&, const DragPosition&) override {
    // The gap right of column i has the number i + 1: over the second column, at index 1, it is 2.
    // The comparison below matters because setGapIndex() rebuilds the board, which would otherwise
    // happen on each pointer move.
    const int gap = indexOnScreen() + 1;
    if (board_->columnGapIndex_ != gap) board_->setGapIndex(gap);
  }
  void dragLeft(const DragPayload&) override {
    // Closes the gap only while it is still this target's own. If another target has already set
    // its gap, a leave that comes later must not close that one.
    if (board_->columnGapIndex_ == indexOnScreen() + 1) board_->setGapIndex(std::nullopt);
  }
  void dropped(const DragPayload& payload, const DragPosition&) override {
    board_->dropColumnOn(std::get<BoardColumn>(payload).id(), indexOnScreen());
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    column_->setGeometry(0, 0, BoardView::kColumnWidth, height());
    // The slot is laid out at its full open width even while closed; the narrower target cuts off
    // what reaches beyond it.
    gap_->setGeometry(BoardView::kColumnPitch, 0, ColumnDropSlot::kOpenWidth, height());
  }

 private:
  int indexOnScreen() const {
    // Looked up on each call and not stored, since a board update can reorder the columns while
    // this target lives on.
    const std::vector<BoardColumn>& sorted = board_->sorted_;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      if (sorted[i].id() == column_->column().id()) return static_cast<int>(i);
    }
    return -1;
  }
  void applyFade() {
    const qreal t = fade_.value();
    // A column at rest carries no effect and so is painted directly, not by way of a pixmap.
    // setGraphicsEffect() deletes the effect it replaces.
    if (t <= 0) {
      column_->setGraphicsEffect(nullptr);
      return;
    }
    auto* effect = dynamic_cast<FadeScaleEffect*>(column_->graphicsEffect());
    if (!effect) {
      effect = new FadeScaleEffect(column_);
      column_->setGraphicsEffect(effect);
    }
    // At t = 0.5 the opacity is 1 - 0.6 * 0.5 = 0.7 and the scale 1 - 0.02 * 0.5 = 0.99; at t = 1
    // both reach the dragged look.
    effect->setLook(1 - (1 - kDraggedOpacity) * t, 1 - (1 - kDraggedScale) * t);
  }

  BoardView* board_;
  ColumnView* column_;
  ColumnDropSlot* gap_;
  AnimatedValue<qreal> fade_;
};

// The target before the first column, there only while a column is dragged.
class LeadingColumnTarget : public QWidget, public DropTarget {
 public:
  LeadingColumnTarget(BoardView* board, QWidget* parent) : QWidget(parent), board_(board), gap_(new ColumnDropSlot(this)) {}

  ColumnDropSlot* gap() const { return gap_; }
  int occupiedWidth() const { return BoardView::kLeadingWidth + gap_->occupiedWidth(); }

  bool acceptsDrag(const DragPayload& payload) const override {
    const auto* dragged = std::get_if<BoardColumn>(&payload);
    return dragged && leadingGapAccepts(board_->sorted_, dragged->id());
  }
  void dragMoved(const DragPayload&, const DragPosition&) override {
    // -1 names the gap before the first column and is distinct from none, which means that no gap
    // is open. The column targets count theirs from 1.
    if (board_->columnGapIndex_ != -1) board_->setGapIndex(-1);
  }
  void dragLeft(const DragPayload&) override {
    if (board_->columnGapIndex_ == -1) board_->setGapIndex(std::nullopt);
  }
  void dropped(const DragPayload& payload, const DragPosition&) override {
    board_->dropColumnOn(std::get<BoardColumn>(payload).id(), std::nullopt);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    gap_->setGeometry(BoardView::kLeadingWidth, 0, ColumnDropSlot::kOpenWidth, height());
  }

 private:
  BoardView* board_;
  ColumnDropSlot* gap_;
};

// The floating copies of the cards other members drag, above the columns; never takes the pointer.
class PeerGhostLayer : public QWidget {
 public:
  explicit PeerGhostLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

  void setGhosts(StateContainer& container, std::vector<PeerDragGhost> ghosts) {
    ghosts_ = std::move(ghosts);
    pictures_.clear();
    // One picture per ghost, in the same order: paintEvent() uses one index for both lists.
    // Rendering the cards here leaves only image drawing for each repaint.
    for (const PeerDragGhost& ghost : ghosts_) pictures_.push_back(pictureOf(container, ghost));
    update();
  }
  const std::vector<PeerDragGhost>& ghosts() const { return ghosts_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(kGhostOpacity);
    for (std::size_t i = 0; i < ghosts_.size(); ++i) {
      const QImage& picture = pictures_[i];
      const QRectF area(ghosts_[i].topLeft, picture.deviceIndependentSize());
      painter.save();
      painter.translate(area.center());
      // The turn is kept in radians, whereas QPainter::rotate() takes degrees. It goes about the
      // card's centre, hence the moves before and after.
      painter.rotate(CardDragFeedback::kCardTurn * 180.0 / M_PI);
      painter.translate(-area.center());
      painter.drawImage(area.topLeft(), picture);
      painter.restore();
    }
  }

 private:
  QImage pictureOf(StateContainer& container, const PeerDragGhost& ghost) const {
    TaskCardFace face(container, ghost.task, paletteOf(this),
                      TaskCardFaceLook{.hovered = false, .lifted = true,
                                       .completed = ghost.task.completedAt().has_value(),
                                       .borderColor = ghost.color});
    const int width = face.widthForBox(kGhostWidth);
    face.resize(width, face.heightForWidth(width));
    // Lets show() run, and with it the polishing and layout of the face, without a window
    // appearing on the screen.
    face.setAttribute(Qt::WA_DontShowOnScreen);
    face.show();
    // Sized in device pixels: a face of 250 x 80 at a ratio of 2 needs 500 x 160. The ratio set
    // below lets render() go on in logical units, and the fill is needed because a new QImage
    // holds uninitialised memory.
    QImage picture(face.size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so what the face does not paint stays
    // transparent.
    face.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
  }

  std::vector<PeerDragGhost> ghosts_;
  std::vector<QImage> pictures_;
};

std::vector<PeerDragGhost> peerDragGhosts(StateContainer& container, const std::string& boardId, int scrollOffset) {
  std::vector<PeerDragGhost> ghosts;
  const std::optional<Space>& space = container.read(activeSpaceProvider);
  // Peers are looked up by the space's remote id, so a personal space or one without that id has
  // no ghosts.
  if (!space || space->isPersonal() || !space->remoteId()) return ghosts;
  const TaskListNotifier& tasks = container.notifier(tasksProvider);
  for (const PeerPresence& peer : peersOnDocument(container.read(presenceProvider), *space->remoteId(), boardId)) {
    if (peer.activity != PeerActivity::dragging || !peer.cursor) continue;
    // Peer cursors are in board coordinates, counted from the start of the row. With the row
    // scrolled by 400, a cursor at x 900 puts the card at 900 - 400 + 14 = 514, a little right of
    // and below the pointer. Several cards dragged by one peer share this point.
    const QPoint topLeft(static_cast<int>(std::lround(peer.cursor->x - scrollOffset + 14)),
                         static_cast<int>(std::lround(peer.cursor->y + 10)));
    for (const std::string& itemId : peer.activeItemIds) {
      const Task* task = tasks.findTask(itemId);
      // The peer may name a card that is not in the list here; it is passed over.
      if (!task) continue;
      ghosts.push_back({*task, topLeft, memberColor(*space, peer.userId)});
    }
  }
  return ghosts;
}

BoardView::BoardView(StateContainer& container, Board board, QWidget* parent)
    : QWidget(parent), container_(&container), board_(std::move(board)) {
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Tab goes from control to control inside; the scroll area, which shows no mark, is no stop.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // relayout() gives the row its size; a resizable scroll area would fit it to the viewport
  // instead.
  scroll_->setWidgetResizable(false);
  scroll_->setStyleSheet("QScrollArea { background: transparent; }");
  scroll_->viewport()->setAutoFillBackground(false);
  row_ = new BoardRow(this);
  row_->setAutoFillBackground(false);
  scroll_->setWidget(row_);
  leading_ = new LeadingColumnTarget(this, row_);
  leading_->hide();
  addList_ = new AddListButton([this] { showNewListDialog(this, *container_, board_.id()); }, row_);
  // Placed by hand at the row's end, made before the columns: Tab reaches it after them.
  addList_->setProperty(kTabRank, 1);

  const std::string docId = board_.id();
  cursors_ = new PeerCursorOverlay(
      container, docId, [this](QPointF p) { return QPointF(p.x() - boardScrollOffset(), p.y()); }, 1.0, this);
  ghosts_ = new PeerGhostLayer(this);
  markers_ = new OffscreenPeerMarkers(
      container, docId, [this](QSizeF size) { return QRectF(boardScrollOffset(), 0, size.width(), size.height()); },
      [this](QPointF point) { scrollToPeer(point); }, this);

  scrollAnimation_ = new QVariantAnimation(this);
  scrollAnimation_->setDuration(300);
  scrollAnimation_->setEasingCurve(easeOutCurve());
  connect(scrollAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { scroll_->horizontalScrollBar()->setValue(value.toInt()); });
  // The overlays stand still above the view while the row moves under them, so their places have
  // to be worked out again on each scroll step.
  connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    refreshGhosts();
    markers_->refresh();
  });
  connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, cursors_, &PeerCursorOverlay::rebuild);

  auto refresh = [this](const auto&) { refreshGhosts(); };
  watches_.push_back(container.listen(presenceProvider, refresh));
  watches_.push_back(container.listen(activeSpaceProvider, refresh));
  watches_.push_back(container.listen(tasksProvider, [this](const auto&) { followTasks(); }));
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { update(); });
  // Installed on the application, so eventFilter() also sees events of widgets outside the board
  // and has to sort them out itself.
  qApp->installEventFilter(this);
  // A drag of a card, a column or a sidebar row holds the mouse: its moves come from the drag.
  new DragPointerReport(this, [this](std::optional<QPoint> position) { reportBoardCursor(position); });
  // Comes before rebuild(), which fills each new column from placeOf_.
  readAllCards();
  rebuild();
}

// Taken off before members and children are destroyed, so that events sent meanwhile no longer
// reach eventFilter().
BoardView::~BoardView() { qApp->removeEventFilter(this); }

void BoardView::setBoard(Board board) {
  const bool other = board.id() != board_.id();
  board_ = std::move(board);
  markers_->setDocId(board_.id());
  // rebuild() hands cards only to columns it makes. A column whose id both boards share is kept
  // and would go on showing the old board's cards. For an update of the same board the cards are
  // left to followTasks().
  if (other) {
    readAllCards();
    for (auto& [id, target] : targets_) {
      if (target) target->column()->setCards(cardsOf(id));
    }
  }
  rebuild();
}

void BoardView::readAllCards() {
  const TaskListNotifier& tasks = container_->notifier(tasksProvider);
  // Noted together with the places, so that followTasks() can ask for just the changes made after
  // this reading.
  tasksRevision_ = tasks.revision();
  placeOf_.clear();
  for (const Task& task : tasks.state()) {
    if (task.boardId() == board_.id()) placeOf_.insert_or_assign(task.id(), CardPlace{task.columnId(), task.order()});
  }
}

// Looks through the whole board's cards and returns the matches with their order values, not
// sorted by them.
std::vector<ColumnCard> BoardView::cardsOf(const std::string& columnId) const {
  std::vector<ColumnCard> cards;
  for (const auto& [id, place] : placeOf_) {
    if (place.columnId == columnId) cards.push_back({id, place.order});
  }
  return cards;
}

// Only the cards named by the change are looked at, and only their columns hear of them; a
// change the holder cannot name (a full reload) gives every column its cards anew.
void BoardView::followTasks() {
  const TaskListNotifier& tasks = container_->notifier(tasksProvider);
  const std::optional<std::vector<std::string>> ids = tasks.changedIdsSince(tasksRevision_);
  if (!ids) {
    readAllCards();
    for (auto& [id, target] : targets_) {
      if (target) target->column()->setCards(cardsOf(id));
    }
    refreshGhosts();
    return;
  }
  tasksRevision_ = tasks.revision();
  std::map<std::string, std::vector<ColumnView::CardChange>> changes;
  for (const std::string& id : *ids) {
    const Task* task = tasks.findTask(id);
    const bool onBoard = task && task->boardId() == board_.id();
    const auto old = placeOf_.find(id);
    // A card leaves its old column when it is deleted or goes to another board or column. Moved
    // from A to B, it gives A an entry without an order and B one with its order; a new order
    // within A gives A a single entry.
    if (old != placeOf_.end() && (!onBoard || old->second.columnId != task->columnId())) {
      changes[old->second.columnId].push_back({id, std::nullopt});
    }
    if (onBoard) {
      changes[task->columnId()].push_back({id, task->order()});
      // Stored only after the comparison above, which needs the card's previous place.
      placeOf_.insert_or_assign(id, CardPlace{task->columnId(), task->order()});
    } else if (old != placeOf_.end()) {
      placeOf_.erase(old);
    }
  }
  for (const auto& [columnId, columnChanges] : changes) {
    // A card can name a column that has no view yet. It is skipped here, but placeOf_ holds it,
    // and rebuild() hands it over once the column is made.
    if (ColumnView* view = columnView(columnId)) view->changeCards(columnChanges);
  }
  refreshGhosts();
}

// Left and Right go to the card at the same place of the next column (its last card when it has
// fewer), or to the + of an empty one; the outer columns keep the keys.
bool BoardView::moveKeysAcross(const std::string& columnId, int step, std::size_t index) {
  const std::vector<ColumnView*> views = columnViews();
  const auto at = std::find_if(views.begin(), views.end(), [&](ColumnView* v) { return v->column().id() == columnId; });
  if (at == views.end()) return false;
  const auto next = (at - views.begin()) + step;
  // With three columns, a step of 1 from index 2 gives 3, past the end: true counts the key as
  // handled, though the focus stays. The difference is signed, so a step left from index 0 gives
  // -1 and does not wrap round.
  if (next < 0 || next >= static_cast<std::ptrdiff_t>(views.size())) return true;
  ColumnView* target = views[static_cast<std::size_t>(next)];
  if (target->focusCardAt(index)) return true;
  if (QWidget* add = target->header()->addButton(); add && add->isVisible()) add->setFocus(Qt::TabFocusReason);
  return true;
}

std::vector<ColumnView*> BoardView::columnViews() const {
  std::vector<ColumnView*> views;
  for (const BoardColumn& column : sorted_) {
    if (ColumnView* view = columnView(column.id())) views.push_back(view);
  }
  return views;
}

ColumnView* BoardView::columnView(const std::string& columnId) const {
  const auto found = targets_.find(columnId);
  return found == targets_.end() || !found->second ? nullptr : found->second->column();
}

bool BoardView::isGapOpen(int index) const {
  // -1 asks for the gap before the first column, 0 and up for the one right of the column at that
  // index; a lower number is never open.
  if (index == -1) return draggedColumnId_.has_value() && columnGapIndex_ == -1;
  return index >= 0 && columnGapOpens(sorted_, static_cast<std::size_t>(index), draggedColumnId_, columnGapIndex_);
}

QWidget* BoardView::leadingTarget() const { return leading_->isVisibleTo(row_) ? leading_ : nullptr; }

int BoardView::boardScrollOffset() const { return scroll_->horizontalScrollBar()->value(); }

void BoardView::rebuild() {
  sorted_ = sortedColumns(board_.columns());
  // A column's own header may be telling us about itself: keepWidgetsById deletes later.
  keepWidgetsById(targets_, [this](const std::string& id, const ColumnTarget&) {
    return std::any_of(sorted_.begin(), sorted_.end(), [&id](const BoardColumn& c) { return c.id() == id; });
  });
  for (std::size_t i = 0; i < sorted_.size(); ++i) {
    const BoardColumn& column = sorted_[i];
    // For a new id this makes a null pointer, and a QPointer is also null once its widget has been
    // deleted; both cases get a fresh target below.
    QPointer<ColumnTarget>& target = targets_[column.id()];
    if (!target) {
      // A copy for the callbacks, which outlive this call: `column` refers into sorted_, which the
      // next rebuild replaces.
      const std::string id = column.id();
      auto* view = new ColumnView(*container_, column, board_.id(),
                                  ColumnView::Callbacks{.columnDragStarted = [this, id] { columnDragStarted(id); },
                                                        .columnDragEnded = [this] { columnDragEnded(); },
                                                        .arrowAcross = [this, id](int step, std::size_t index) {
                                                          return moveKeysAcross(id, step, index);
                                                        }});
      target = new ColumnTarget(this, view, row_);
      view->setCards(cardsOf(id));
    } else {
      // A kept column only gets new data. Its widgets live on, which the dragged column needs,
      // since the drag itself causes rebuilds.
      target->column()->setColumn(column);
    }
    target->setDragged(draggedColumnId_ == column.id());
    target->gap()->setActive(columnGapOpens(sorted_, i, draggedColumnId_, columnGapIndex_));
    // A child added to a parent that is already visible stays hidden until it is shown.
    target->show();
  }
  // Settled before relayout(), which gives the leading target room only when it is visible and so
  // shifts the columns right during a drag.
  leading_->setVisible(draggedColumnId_.has_value());
  leading_->gap()->setActive(draggedColumnId_.has_value() && columnGapIndex_ == -1);
  relayout();
  refreshGhosts();
}

void BoardView::relayout() {
  const int height = scroll_->viewport()->height();
  int x = kRowStart;
  // Asks whether it would show along with the row, so the result also holds while the window
  // itself is not yet shown.
  if (leading_->isVisibleTo(row_)) {
    leading_->setGeometry(x, 0, leading_->occupiedWidth(), height);
    x += leading_->occupiedWidth();
  }
  for (const BoardColumn& column : sorted_) {
    ColumnTarget* target = targets_[column.id()];
    if (!target) continue;
    target->setGeometry(x, 0, target->occupiedWidth(), height);
    x += target->occupiedWidth();
  }
  addList_->move(x, 0);
  x += AddListButton::kWidth + kRowEndPadding;
  // Exactly as wide as its content, since the scroll bar takes its range from this width.
  row_->resize(x, height);
}

void BoardView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scroll_->setGeometry(rect());
  cursors_->setGeometry(rect());
  ghosts_->setGeometry(rect());
  markers_->setGeometry(rect());
  // The order of the calls sets the order on screen: markers on top, then ghosts, then cursors,
  // all above the scroll area.
  cursors_->raise();
  ghosts_->raise();
  markers_->raise();
  relayout();
}

void BoardView::refreshGhosts() { ghosts_->setGhosts(*container_, peerDragGhosts(*container_, board_.id(), boardScrollOffset())); }

void BoardView::columnDragStarted(const std::string& columnId) {
  draggedColumnId_ = columnId;
  rebuild();
}

void BoardView::columnDragEnded() {
  // Clears the same state as dropColumnOn(), so a drag that ends without a drop leaves no gap open
  // and no column faded.
  draggedColumnId_.reset();
  columnGapIndex_.reset();
  rebuild();
}

void BoardView::setGapIndex(std::optional<int> index) {
  columnGapIndex_ = index;
  rebuild();
}

void BoardView::dropColumnOn(const std::string& columnId, std::optional<int> targetIndex) {
  // No target index stands for the leading gap and means place 0. Otherwise the index is that of
  // the column dropped on, and columnDropIndex() works out the new place from it and the dragged
  // column.
  const int newIndex = targetIndex ? columnDropIndex(sorted_, static_cast<std::size_t>(*targetIndex), columnId) : 0;
  // board_ is not assigned here; the new order comes in with the board given to setBoard().
  container_->notifier(boardsProvider).moveColumn(board_.id(), columnId, newIndex);
  draggedColumnId_.reset();
  columnGapIndex_.reset();
  rebuild();
}

void BoardView::scrollToPeer(QPointF boardPoint) {
  QScrollBar* bar = scroll_->horizontalScrollBar();
  if (!bar) return;
  // Brings the peer to 200 px from the left edge where the range allows: x 1000 scrolls to 800, x
  // 120 is held at 0, and a point near the end stops at the maximum.
  const int target = std::clamp(static_cast<int>(std::lround(boardPoint.x() - 200)), 0, bar->maximum());
  scrollAnimation_->stop();
  // Starts from where the row is now, so a second call in the middle of a scroll goes on without a
  // jump.
  scrollAnimation_->setStartValue(bar->value());
  scrollAnimation_->setEndValue(target);
  scrollAnimation_->start();
}

void BoardView::reportBoardCursor(std::optional<QPoint> position) {
  const int offset = boardScrollOffset();
  std::optional<PresencePoint> point;
  // The way back from view to board coordinates: x 114 in a view scrolled by 400 is sent as 514. y
  // needs no shift, as the board scrolls only sideways.
  if (position) point = PresencePoint{static_cast<double>(position->x() + offset), static_cast<double>(position->y())};
  // Sent even without a cursor, so the visible part of the board is still reported when the
  // pointer is gone.
  const PresenceRect visible{static_cast<double>(offset), 0, static_cast<double>(width()), static_cast<double>(height())};
  presenceSender(*container_).sendCursor(point, visible);
}

// Every pointer move over the board reaches the report, also over columns and cards that take
// the move themselves.
bool BoardView::eventFilter(QObject* watched, QEvent* event) {
  // The columns take the viewport's height, which it gets only once the view is first shown.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) relayout();
  // This filter only watches: it returns false on each path, so the events still reach their
  // widgets.
  if (event->type() != QEvent::MouseMove && event->type() != QEvent::Leave) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || (widget != this && !isAncestorOf(widget))) return false;
  if (event->type() == QEvent::MouseMove) {
    // Taken from the global position, because the local one refers to whichever child received the
    // event.
    const QPoint position = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    pointerInside_ = true;
    reportBoardCursor(position);
  } else if (widget == this && pointerInside_) {
    // Going from the board onto one of its children sends the board no Leave, and a child's own
    // Leave is ignored. Only the board's Leave ends the cursor, and the flag keeps that to one
    // report.
    pointerInside_ = false;
    reportBoardCursor(std::nullopt);
  }
  return false;
}

}  // namespace velmora
