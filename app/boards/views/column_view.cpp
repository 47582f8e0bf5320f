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
#include "app/ui/theme/application_theme.h"

namespace velmora {

namespace {
constexpr int kColumnRadius = 10;
constexpr int kListPadding = 12;
constexpr int kEmptyAreaHeight = 32;
constexpr int kHighlightMs = 200;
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
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    if (t > 0) {
      // The accent glow, drawn inward as far as the panel's own edge lets it show.
      for (int ring = 4; ring >= 1; --ring) {
        QColor glow = accent;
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

ColumnView::ColumnView(StateContainer& container, BoardColumn column, std::vector<Task> tasks, std::string boardId,
                       Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      container_(&container),
      column_(std::move(column)),
      tasks_(std::move(tasks)),
      boardId_(std::move(boardId)),
      callbacks_(std::move(callbacks)) {
  panel_ = new ColumnPanel(this);
  header_ = new ColumnHeader(container, boardId_, column_, static_cast<int>(tasks_.size()),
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
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  list_ = new QWidget;
  list_->setObjectName("columnList");
  list_->installEventFilter(this);
  listLayout_ = new QVBoxLayout(list_);
  listLayout_->setContentsMargins(kListPadding, 0, kListPadding, kListPadding);
  listLayout_->setSpacing(0);
  scroll_->setWidget(list_);
  scroll_->viewport()->installEventFilter(this);
  auto* panelLayout = new QVBoxLayout(panel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  panelLayout->addWidget(header_);
  panelLayout->addWidget(scroll_, 1);
  marker_ = new PeerDropMarker(QColor(), list_);
  marker_->hide();
  emptyArea_ = new QWidget(list_);
  emptyArea_->setFixedHeight(kEmptyAreaHeight);

  auto refresh = [this](const auto&) { rebuild(); };
  watches_.push_back(container.listen(presenceProvider, refresh));
  watches_.push_back(container.listen(activeSpaceProvider, refresh));
  watches_.push_back(container.listen(labelsProvider, refresh));
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { update(); });
  rebuild();
}

ColumnView::~ColumnView() = default;

void ColumnView::setColumn(BoardColumn column, std::vector<Task> tasks) {
  column_ = std::move(column);
  tasks_ = std::move(tasks);
  header_->setColumn(column_, static_cast<int>(tasks_.size()));
  if (dropIndex_ && *dropIndex_ > tasks_.size()) dropIndex_ = tasks_.size();
  rebuild();
}

void ColumnView::setAddingTask(bool adding) {
  if (adding == addingTask_) return;
  addingTask_ = adding;
  rebuild();
}

TaskCard* ColumnView::cardOf(const std::string& taskId) const {
  const auto found = cards_.find(taskId);
  return found == cards_.end() ? nullptr : found->second.data();
}

CardDropSlot* ColumnView::slotAt(std::size_t index) const { return index < slots_.size() ? slots_[index] : nullptr; }

PeerDropMarker* ColumnView::peerMarker() const { return marker_->isVisibleTo(list_) ? marker_ : nullptr; }

QWidget* ColumnView::listArea() const { return list_; }

NewTaskField* ColumnView::newTaskField() const { return newTaskField_.data(); }

void ColumnView::rebuild() {
  placeCards();
  panel_->setHighlighted(cardDragOver_ || candidate_.has_value());
  std::optional<std::string> candidateId;
  if (candidate_) candidateId = candidate_->id();
  reportCardPlacement(candidateId, dropIndex_);
}

void ColumnView::placeCards() {
  // Cards stay the same widgets; gone ones are removed later, since a card may be telling us
  // about itself from inside its own event.
  for (auto it = cards_.begin(); it != cards_.end();) {
    const bool kept = std::any_of(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.id() == it->first; });
    if (kept && it->second) {
      ++it;
      continue;
    }
    if (it->second) {
      it->second->hide();
      it->second->deleteLater();
    }
    it = cards_.erase(it);
  }
  while (listLayout_->count() > 0) listLayout_->takeAt(0);
  const std::size_t n = tasks_.size();
  while (slots_.size() < n + 1) slots_.push_back(new CardDropSlot(*container_, list_));
  while (slots_.size() > n + 1) {
    slots_.back()->hide();
    slots_.back()->deleteLater();
    slots_.pop_back();
  }
  std::optional<std::string> candidateId;
  if (candidate_) candidateId = candidate_->id();
  const std::optional<PeerPlacement> peer =
      peerPlacementInColumn(*container_, boardId_, column_.id(), static_cast<std::int64_t>(n));
  marker_->hide();
  for (std::size_t j = 0; j <= n; ++j) {
    if (peer && peer->index == static_cast<std::int64_t>(j)) {
      marker_->setColor(peer->color);
      listLayout_->addWidget(marker_);
      marker_->show();
    }
    CardDropSlot* slot = slots_[j];
    slot->setOpen(cardSlotOpens(tasks_, j, dropIndex_, candidateId, draggingTaskId_), candidate_);
    listLayout_->addWidget(slot);
    slot->show();
    if (j == n) break;
    const Task& task = tasks_[j];
    QPointer<TaskCard>& card = cards_[task.id()];
    if (!card) {
      const std::string id = task.id();
      card = new TaskCard(
          *container_, task,
          [this, id] {
            draggingTaskId_ = id;
            rebuild();
          },
          [this] {
            draggingTaskId_.reset();
            rebuild();
          },
          list_);
    } else {
      card->setTask(task);
    }
    listLayout_->addWidget(card);
    card->show();
  }
  if (addingTask_) {
    if (!newTaskField_) {
      newTaskField_ = new NewTaskField(*container_, boardId_, column_.id(), [this] {
        if (newTaskField_) newTaskField_->deleteLater();  // it tells us from inside its own event
        newTaskField_ = nullptr;
        addingTask_ = false;
        rebuild();
      }, list_);
    }
    listLayout_->addWidget(newTaskField_);
    newTaskField_->show();
    emptyArea_->hide();
  } else if (n == 0) {
    listLayout_->addWidget(emptyArea_);
    emptyArea_->show();
  } else {
    emptyArea_->hide();
  }
  listLayout_->addStretch(1);
  fitPanel();
}

void ColumnView::fitPanel() {
  const int listWidth = std::max(1, width());
  const int content = header_->sizeHint().height() + listLayout_->totalHeightForWidth(listWidth);
  panel_->setGeometry(0, 0, width(), std::min(height(), content));
}

void ColumnView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitPanel();
}

bool ColumnView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::LayoutRequest) fitPanel();
  if ((watched == list_ || watched == scroll_->viewport()) && event->type() == QEvent::MouseButtonDblClick) {
    setAddingTask(true);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ColumnView::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  container_->notifier(pasteTargetColumnProvider).set(column_.id());
}

bool ColumnView::acceptsDrag(const DragPayload& payload) const { return std::holds_alternative<Task>(payload); }

void ColumnView::dragMoved(const DragPayload& payload, const DragPosition& position) {
  const Task& task = std::get<Task>(payload);
  bool changed = false;
  if (!cardDragOver_ || !candidate_ || candidate_->id() != task.id()) {
    cardDragOver_ = true;
    candidate_ = task;
    changed = true;
  }
  if (changed) rebuild();
  enterSlotAt(position.local);
}

// The slot under the pointer is the one entered; a slot left for a card keeps the choice.
void ColumnView::enterSlotAt(QPoint position) {
  const QRect visible(scroll_->viewport()->mapTo(this, QPoint()), scroll_->viewport()->size());
  if (!visible.contains(position)) return;
  std::optional<std::string> candidateId;
  if (candidate_) candidateId = candidate_->id();
  for (std::size_t j = 0; j < slots_.size(); ++j) {
    const QRect area(slots_[j]->mapTo(this, QPoint()), slots_[j]->size());
    if (!area.contains(position)) continue;
    if (dropIndex_ != j && cardSlotChosenOnEnter(tasks_, j, candidateId)) {
      dropIndex_ = j;
      rebuild();
    }
    return;
  }
}

void ColumnView::dragLeft(const DragPayload&) {
  cardDragOver_ = false;
  dropIndex_.reset();
  candidate_.reset();
  rebuild();
}

void ColumnView::dropped(const DragPayload& payload, const DragPosition&) {
  const Task& task = std::get<Task>(payload);
  const std::size_t index = dropIndex_.value_or(tasks_.size());
  cardDragOver_ = false;
  dropIndex_.reset();
  candidate_.reset();
  draggingTaskId_.reset();
  rebuild();
  recordTaskUndo(*container_);
  container_->notifier(tasksProvider).moveTask(task.id(), column_.id(), static_cast<std::int64_t>(index));
}

void ColumnView::reportCardPlacement(const std::optional<std::string>& candidateId,
                                     std::optional<std::size_t> dropIndex) {
  const std::string key = candidateId ? *candidateId + "|" + (dropIndex ? std::to_string(*dropIndex) : "") : "";
  if (lastPlacementKey_ == key) return;
  lastPlacementKey_ = key;
  const std::optional<std::string> itemId = candidateId ? candidateId : lastPlacementTaskId_;
  if (!itemId) return;
  if (candidateId) lastPlacementTaskId_ = candidateId;
  ItemDraft draft{.itemId = *itemId};
  if (candidateId) {
    draft.columnId = column_.id();
    draft.index = static_cast<std::int64_t>(dropIndex.value_or(tasks_.size()));
  }
  QPointer<ColumnView> self = this;
  QTimer::singleShot(0, this, [self, draft] {
    if (self) presenceSender(*self->container_).sendItemDraft(draft);
  });
}

}  // namespace velmora
