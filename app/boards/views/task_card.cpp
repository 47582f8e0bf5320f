/*
 * Shows one task through a TaskCardFace and turns mouse, keyboard and menu input into opening,
 * completing, deleting or dragging it. A left press is only remembered; moving far enough makes it
 * a drag, and releasing it before that makes it a click. hovered_ and dragged_ steer the look,
 * which refreshFace rebuilds from current state after each change. Dialogs, menus and drags can
 * outlast the card, so their callbacks hold a QPointer to it or only the task's id.
 */
#include "app/boards/views/task_card.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/model/boards/task_list_notifier.h"
#include "app/model/boards/task_undo.h"
#include "app/boards/peer_on_card.h"
#include "app/model/boards/undo/card_clipboard.h"
#include "app/boards/views/card_drag_feedback.h"
#include "app/boards/views/delete_task_dialog.h"
#include "app/ui/dialogs/views/dialog_parts.h"
#include "app/boards/views/open_task_detail.h"
#include "app/boards/views/task_card_face.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/presence/presence_provider.h"
#include "app/model/presence/presence_sender.h"
#include "app/ui/drag/window_drag.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/key_activation.h"
#include "app/ui/widgets/danger_menu_entry.h"

namespace velmora {

BlurredDialogRoute* confirmDeleteTask(QWidget* context, StateContainer& container, const Task& task,
                                      const ThemePalette& palette) {
  StateContainer* state = &container;
  // Only the id is kept, since the task reference may be gone when the dialog is answered. The
  // deletion therefore works even if the card has been replaced meanwhile.
  const std::string taskId = task.id();
  auto* dialog = new DeleteTaskDialog(palette, [state, taskId] {
    // Recorded first, so that undo can bring the task back.
    recordTaskUndo(*state);
    state->notifier(tasksProvider).deleteTask(taskId);
  });
  return showPlainDialog(context, dialog);
}

TaskCard::TaskCard(StateContainer& container, Task task, std::function<void()> onDragStarted,
                   std::function<void()> onDragEnded, QWidget* parent)
    : QWidget(parent),
      container_(&container),
      task_(std::move(task)),
      onDragStarted_(std::move(onDragStarted)),
      onDragEnded_(std::move(onDragEnded)) {
  // In the Tab chain too: Enter or Space opens the card as a click does.
  activateByKeys(this, [this] { openDetailFromClick(); });
  setAccessibleName(QString::fromStdString(task_.title()));
  setCursor(Qt::OpenHandCursor);
  // The card is as tall as its face needs at the given width, and layouts don't stretch it.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  face_ = new TaskCardFace(container, task_, paletteOf(this),
                           TaskCardFaceLook{.completed = task_.completedAt().has_value(),
                                            .borderColor = peerOnCard(container, container.read(selectedBoardIdProvider),
                                                                      task_.id())},
                           [this] { toggleCompletion(); }, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(face_);

  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { refreshFace(); });
  // The new values are ignored because refreshFace reads everything afresh. Board and presence
  // decide the border colour that peerOnCard gives.
  auto refresh = [this](const auto&) { refreshFace(); };
  watches_.push_back(container.listen(selectedBoardIdProvider, refresh));
  watches_.push_back(container.listen(activeSpaceProvider, refresh));
  watches_.push_back(container.listen(presenceProvider, refresh));
}

TaskCard::~TaskCard() {
  // A card removed mid-drag (its list reloaded) ends the drag and the presence that came with
  // it; its column removed it, so the column is not called back.
  if (!dragged_) return;
  // Cleared before the cancel: if that runs the drag's callback, endDrag returns at once and
  // onDragEnded_ isn't called.
  dragged_ = false;
  setCardPresence(std::nullopt);
  // The drag under way may belong to another card, which must keep it.
  if (WindowDrag* drag = WindowDrag::current(); drag && drag->source() == this) drag->cancel();
}

void TaskCard::setTask(Task task) {
  task_ = std::move(task);
  setAccessibleName(QString::fromStdString(task_.title()));
  face_->setTask(task_);
  // Completion and border colour depend on task_, so the look is rebuilt after the task is
  // replaced.
  refreshFace();
}

void TaskCard::refreshFace() {
  face_->setPalette(paletteOf(this));
  // The place a dragged card leaves in its column shows it at rest.
  face_->setLook(TaskCardFaceLook{
      .hovered = hovered_ && !dragged_,
      .lifted = false,
      .completed = task_.completedAt().has_value(),
      .borderColor = peerOnCard(*container_, container_->read(selectedBoardIdProvider), task_.id())});
}

int TaskCard::heightForWidth(int width) const { return face_->heightForWidth(width); }

QSize TaskCard::sizeHint() const { return face_->sizeHint(); }

void TaskCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Remembered as the width from which the picture of a dragged card is sized.
  cardWidth_ = width();
}

void TaskCard::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  hovered_ = true;
  refreshFace();
  // Keys go to the card under the pointer without a click. The focus isn't given back on leaving,
  // so handleCardKey checks hovered_ as well.
  setFocus(Qt::MouseFocusReason);
  container_->notifier(hoveredCardProvider).set(task_);
  container_->notifier(pasteTargetColumnProvider).set(task_.columnId());
}

void TaskCard::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  refreshFace();
  // Another card may have taken the hover already; its claim stays.
  const std::optional<Task>& hovered = container_->read(hoveredCardProvider);
  // If the pointer went from card A to B and B's enter came first, the provider already holds B
  // and A leaves it alone.
  if (hovered && hovered->id() == task_.id()) container_->notifier(hoveredCardProvider).set(std::nullopt);
}

void TaskCard::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
  // Arrows on the keypad carry KeypadModifier and count as plain ones; with Shift or Ctrl they
  // don't. When arrowKeys_ returns false the key is treated like any other.
  if (arrow && arrowKeys_ && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && arrowKeys_(key)) {
    event->accept();  // the column's scroll area would scroll with it
    return;
  }
  handleCardKey(event);
  // Never consumed: the page's shortcuts see every key that reaches a card.
  event->ignore();
}

void TaskCard::handleCardKey(QKeyEvent* event) {
  // Holding Delete down would otherwise open one dialog after another, and a card that has the
  // focus but not the pointer must not react.
  if (event->isAutoRepeat() || !hovered_) return;
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
    confirmDeleteTask(this, *container_, task_, paletteOf(this));
  }
}

void TaskCard::toggleCompletion() {
  // The undo step has to hold the state before the toggle.
  recordTaskUndo(*container_);
  container_->notifier(tasksProvider).toggleComplete(task_.id());
}

// An activity publishes this card as the selection; no activity publishes an empty selection.
void TaskCard::setCardPresence(std::optional<PeerActivity> activity) {
  PresenceSender& sync = presenceSender(*container_);
  if (activity) {
    sync.publishSelection({task_.id()}, activity);
  } else {
    sync.publishSelection({}, std::nullopt);
  }
}

void TaskCard::openDetailFromClick() {
  setCardPresence(PeerActivity::editing);
  QPointer<TaskCard> self = this;
  StateContainer* state = container_;
  openTaskDetail(this, *container_, task_.id(), [self, state] {
    // The card may be gone by now; the presence belongs to the controller, not to the card.
    if (self) {
      self->setCardPresence(std::nullopt);
    } else {
      presenceSender(*state).publishSelection({}, std::nullopt);
    }
  });
}

void TaskCard::showCardMenu(QPoint globalPosition) {
  const ThemePalette& palette = paletteOf(this);
  // Belongs to the window, not the card, so a card removed while the menu is open doesn't take the
  // menu with it. It deletes itself on closing.
  auto* menu = new QMenu(window());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* edit = menu->addAction(makeIcon(icons::edit, palette.preset.textSecondary, 16), tr("Edit"));
  // The handler recognises entries by this data, since their texts are translated.
  edit->setData(QStringLiteral("edit"));
  menu->addSeparator();
  addDangerMenuEntry(*menu, icons::trash, tr("Delete"), appMenuDangerPlacement(palette))
      ->setData(QStringLiteral("delete"));
  QPointer<TaskCard> self = this;
  connect(menu, &QMenu::triggered, menu, [self](QAction* action) {
    // The menu may outlive the card (a sync reloaded the column meanwhile).
    if (!self || !self->isVisible()) return;
    if (action->data() == QStringLiteral("edit")) {
      openTaskDetail(self, *self->container_, self->task_.id());
    } else if (action->data() == QStringLiteral("delete")) {
      confirmDeleteTask(self, *self->container_, self->task_, paletteOf(self));
    }
  });
  menu->popup(globalPosition);
}

void TaskCard::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragStart_.press(event->position().toPoint());
    setCursor(Qt::ClosedHandCursor);
  }
  event->accept();
}

void TaskCard::mouseMoveEvent(QMouseEvent* event) {
  if (!dragged_ && (event->buttons() & Qt::LeftButton) && dragStart_.movedFarEnough(event->position().toPoint())) {
    // Copied before the reset, which forgets the press. With the press forgotten, the release that
    // ends the drag isn't taken for a click.
    const QPoint grabPoint = *dragStart_.pressedAt();
    dragStart_.reset();
    startDrag(grabPoint, event->globalPosition().toPoint());
  }
  event->accept();
}

void TaskCard::mouseReleaseEvent(QMouseEvent* event) {
  setCursor(Qt::OpenHandCursor);
  // The menu opens on release, and only if the pointer is still over the card.
  if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint())) {
    showCardMenu(event->globalPosition().toPoint());
  } else if (event->button() == Qt::LeftButton && dragStart_.isPressed()) {
    dragStart_.reset();
    if (rect().contains(event->position().toPoint())) openDetailFromClick();
  }
  event->accept();
}

CardDragFeedback* TaskCard::makeDragFeedback() const {
  // A second face is drawn in its lifted look, so the card in the column doesn't change for the
  // picture. The border colour comes from the visible face, so both match.
  TaskCardFace lifted(*container_, task_, paletteOf(this),
                      TaskCardFaceLook{.hovered = false, .lifted = true,
                                       .completed = task_.completedAt().has_value(),
                                       .borderColor = face_->look().borderColor});
  const int width = lifted.widthForBox(cardWidth_);
  lifted.resize(width, lifted.heightForWidth(width));
  // Shown off screen only, so its check is laid out and polished like the card's.
  lifted.setAttribute(Qt::WA_DontShowOnScreen);
  lifted.show();
  // Sized in device pixels: a face of 280 × 90 at a ratio of 2 needs 560 × 180. Setting the ratio
  // on the image lets render keep working in logical units.
  QImage picture(lifted.size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(devicePixelRatioF());
  picture.fill(Qt::transparent);
  // DrawChildren alone leaves out the window background, so the area around the card stays
  // transparent.
  lifted.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  return new CardDragFeedback(std::move(picture), lifted.boxRect(), CardDragFeedback::kCardTurn);
}

void TaskCard::startDrag(QPoint grabPoint, QPoint globalPosition) {
  CardDragFeedback* feedback = makeDragFeedback();
  const QPoint hotSpot = feedback->pointOverCard(grabPoint).toPoint();
  // Set before refreshFace, which then drops the hover look from the card left in the column.
  dragged_ = true;
  placeholder_ = new QGraphicsOpacityEffect(face_);
  placeholder_->setOpacity(kPlaceholderOpacity);
  face_->setGraphicsEffect(placeholder_);
  refreshFace();
  setCardPresence(PeerActivity::dragging);
  if (onDragStarted_) onDragStarted_();
  QPointer<TaskCard> self = this;
  // The result is ignored because the card tidies up the same way after a drop and a cancel.
  WindowDrag::start(this, task_, feedback, hotSpot, globalPosition, [self](bool) {
    if (self) self->endDrag();
  });
}

void TaskCard::endDrag() {
  // The drag's end is handled once; a later call finds dragged_ false and does nothing.
  if (!dragged_) return;
  dragged_ = false;
  // Qt deletes the effect when it is taken off, so placeholder_ must be cleared with it.
  face_->setGraphicsEffect(nullptr);
  placeholder_ = nullptr;
  setCursor(Qt::OpenHandCursor);
  refreshFace();
  setCardPresence(std::nullopt);
  // Called last, when the card is back at rest, since the column may react by changing its cards.
  if (onDragEnded_) onDragEnded_();
}

}  // namespace velmora
