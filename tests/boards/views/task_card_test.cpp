/*
 * Tests a whole card with the services around it: hover and keys, the menu, the check, dragging,
 * the presence sent to and received from team members, and the detail dialog that a click opens.
 * placeCard stores the task first and then puts a card for it in the window, so each action can be
 * checked in the stored record. The team fixture adds a recording connection, and the last fixture
 * adds helpers for the detail dialog. Undo steps, the active popup and the running drag are shared
 * state, so the order of the steps within a test matters.
 */
#include "app/boards/views/task_card.h"
#include "app/boards/detail/views/task_detail_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include "app/model/colours/member_color.h"
#include "app/model/boards/task_undo.h"
#include "app/model/boards/undo/card_clipboard.h"
#include "app/boards/views/completion_check.h"
#include "app/boards/views/delete_task_dialog.h"
#include "app/boards/views/card_drag_feedback.h"
#include "app/boards/views/task_card_face.h"
#include "app/boards/detail/views/label_picker.h"
#include "app/boards/detail/views/property_chip.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/presence/presence_provider.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"
#include "tests/boards/views/card_view_test.h"
#include "app/ui/drag/drop_target.h"
#include "app/ui/drag/window_drag.h"
#include "tests/sync/recording_live_connection.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

class TaskCardTest : public testing::CardViewTest {
 protected:
  // The card belongs to the window and gets empty drag callbacks. Its height follows from the
  // width of 250, and show() parks the pointer in the corner, so the card starts unhovered.
  TaskCard* placeCard(const Task& task) {
    auto* card = new TaskCard(container, storeCard(task), {}, {}, &window);
    card->show();
    card->setGeometry(20, 20, 250, card->heightForWidth(250));
    show();
    return card;
  }
  void hover(TaskCard* card) { pointerEnters(card); }
  // Null when no popup is open or when the active one is not a menu.
  QMenu* openMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  // Compares the whole text, spaces included, and returns null when no action has it.
  QAction* entry(QMenu* menu, const QString& text) const {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }
};

TEST_F(TaskCardTest, BackspaceOverTheCardAsksAndTheMainEnterDeletesOneUndoBringsItBack) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  hover(card);
  ASSERT_TRUE(card->isHovered());
  // The key goes straight to the card. What lets it act is the hover asserted before.
  QTest::keyClick(card, Qt::Key_Backspace);
  DeleteTaskDialog* dialog = openDialog<DeleteTaskDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog->findChild<QLabel*>(), nullptr);
  EXPECT_EQ(dialog->findChildren<QLabel*>().front()->text(), "Delete task?");
  testing::saveScreenshot(window, "card_delete_dialog");

  QTest::keyClick(dialog, Qt::Key_Enter, Qt::KeypadModifier);  // the number block's Enter
  EXPECT_THAT(storedTaskIds(), ElementsAre("t1"));
  QTest::keyClick(dialog, Qt::Key_Return);
  EXPECT_TRUE(storedTaskIds().empty());
  QApplication::processEvents();
  // The answered dialog is removed through a deferred delete, which has to be sent by hand before
  // asking whether it is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(openDialog<DeleteTaskDialog>(), nullptr);

  undoTaskChange(container);
  EXPECT_THAT(storedTaskIds(), ElementsAre("t1"));
}

TEST_F(TaskCardTest, DeleteKeysDoNothingWithoutHoverAndEscapeClosesTheQuestionUnanswered) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  card->setFocus();  // the focus alone is not enough
  QTest::keyClick(card, Qt::Key_Delete);
  EXPECT_EQ(openDialog<DeleteTaskDialog>(), nullptr);

  hover(card);
  // Only the press is sent, so the key counts as held down when the repeat follows.
  QTest::keyPress(card, Qt::Key_Delete, {}, -1);
  // The last argument marks the event as an auto-repeat, which is what a held key produces.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(card, &repeat);
  ASSERT_EQ(window.findChildren<DeleteTaskDialog*>().size(), 1u);  // a held key asks once
  QTest::keyClick(openDialog<DeleteTaskDialog>(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(openDialog<DeleteTaskDialog>(), nullptr);
  EXPECT_THAT(storedTaskIds(), ElementsAre("t1"));
}

TEST_F(TaskCardTest, TheCardsKeysReachThePageToo) {
  // Parent of the card that writes down the keys reaching it. Key events climb to the parent only
  // when the child leaves them unaccepted, so the list shows what the card passes on.
  struct Page : QWidget {
    using QWidget::QWidget;
    std::vector<int> keys;
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
  };
  auto* page = new Page(&window);
  page->setGeometry(window.rect());
  auto* card = new TaskCard(container, storeCard(testing::card("t1", "b", "todo")), {}, {}, page);
  card->setGeometry(20, 20, 250, 100);
  show();
  hover(card);
  QTest::keyClick(card, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(card, Qt::Key_Z, Qt::ControlModifier);
  // keyClick with a modifier first sends a press of the modifier key itself, hence Key_Control
  // before each letter.
  EXPECT_THAT(page->keys, ElementsAre(Qt::Key_Control, Qt::Key_C, Qt::Key_Control, Qt::Key_Z));
}

// Two shared values are at stake: the hovered card, which is cleared when its own card is left,
// and the paste column, which keeps its last value.
TEST_F(TaskCardTest, HoverMakesTheCardThePasteTargetAndLeavingClearsOnlyItsOwnClaim) {
  TaskCard* first = placeCard(testing::card("t1", "b", "todo"));
  auto* second = new TaskCard(container, storeCard(testing::card("t2", "b", "doing")), {}, {}, &window);
  second->setGeometry(300, 20, 250, 100);
  second->show();
  hover(first);
  EXPECT_EQ(container.read(hoveredCardProvider)->id(), "t1");
  EXPECT_EQ(container.read(pasteTargetColumnProvider), "todo");
  EXPECT_TRUE(first->face()->look().hovered);

  // The pointer reaches the second card before the first hears that it left.
  QEnterEvent enter(QPointF(5, 5), QPointF(305, 25), second->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(second, &enter);
  QEvent leave(QEvent::Leave);
  // The late leave of the first card must not wipe the claim of the second: a card may clear the
  // hovered card only while it is still its own.
  QApplication::sendEvent(first, &leave);
  EXPECT_FALSE(first->isHovered());
  EXPECT_EQ(container.read(hoveredCardProvider)->id(), "t2");
  pointerLeaves(second);
  EXPECT_FALSE(container.read(hoveredCardProvider));
  EXPECT_EQ(container.read(pasteTargetColumnProvider), "doing");  // the paste target stays
}

TEST_F(TaskCardTest, TheCheckCompletesAndReopensTheCardEachAsOneUndoStep) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  hover(card);
  settle();
  CompletionCheck* check = card->face()->completionCheck();
  ASSERT_TRUE(check->isVisible());
  QTest::mouseClick(check, Qt::LeftButton, {}, check->circleRect().center().toPoint());
  ASSERT_TRUE(tasksBox().get("t1")->completedAt());
  EXPECT_EQ(tasksBox().get("t1")->columnId(), "todo");  // the card stays in its column

  // The card holds the task it was last given. Handing it the stored one is what brings the
  // completed look to its face.
  card->setTask(*tasksBox().get("t1"));
  EXPECT_TRUE(card->face()->look().completed);
  undoTaskChange(container);
  EXPECT_FALSE(tasksBox().get("t1")->completedAt());
}

TEST_F(TaskCardTest, TheMenuOffersEditAndDeleteAndDeleteAsks) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  QTest::mouseClick(card, Qt::RightButton, {}, QPoint(30, 10));
  QMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(entry(menu, "Edit"), nullptr);
  ASSERT_NE(entry(menu, "Delete"), nullptr);
  entry(menu, "Delete")->trigger();
  menu->close();
  EXPECT_NE(openDialog<DeleteTaskDialog>(), nullptr);

  // Removes the first question, so that the last check can only find a dialog opened by the second
  // menu.
  closeDialogs();
  card->showCardMenu(card->mapToGlobal(QPoint(10, 10)));
  menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // The menu has to outlive the card, and its entry must then do nothing instead of reaching for
  // the deleted card.
  delete card;  // a sync reloaded the column while the menu was open
  entry(menu, "Delete")->trigger();
  menu->close();
  EXPECT_EQ(openDialog<DeleteTaskDialog>(), nullptr);
}

// Puts the card in a shared space and records each presence message sent from it. The board is
// both selected and announced, so a card's activity refers to board "b".
class TeamTaskCardTest : public TaskCardTest {
 protected:
  void SetUp() override {
    TaskCardTest::SetUp();
    testing::useActiveSpace(container, space);
    container.notifier(syncControllerProvider).setLiveConnection(&connection);
    container.notifier(syncControllerProvider).setPresence("boards", "b");
    container.notifier(selectedBoardIdProvider).set(std::string("b"));
    // The calls above may already have sent messages. Dropping them leaves only what the card
    // itself causes.
    connection.presences.clear();
  }
  // Turns each message into one line: the activity's name or "none", then the active item ids,
  // each after a space. A card being edited gives "editing t1".
  std::vector<std::string> sentActivities() const {
    std::vector<std::string> sent;
    for (const PresenceMessage& message : connection.presences) {
      std::string text = message.activity ? peerActivityName(*message.activity) : "none";
      for (const std::string& id : message.activeItemIds) text += " " + id;
      sent.push_back(text);
    }
    return sent;
  }

  Space space = testing::teamSpace("remote-1");
  testing::RecordingLiveConnection connection;
};

TEST_F(TeamTaskCardTest, AClickSendsEditingWhileTheDetailIsOpenAndNoneAfterIt) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 10));
  QCoreApplication::processEvents();
  const QList<TaskDetailDialog*> open = card->window()->findChildren<TaskDetailDialog*>();
  ASSERT_EQ(open.size(), 1);
  std::vector<std::string> whileOpen = sentActivities();
  // Each also matches an empty list, so without this check sending nothing would pass.
  ASSERT_FALSE(whileOpen.empty());
  EXPECT_THAT(whileOpen, Each(std::string("editing t1")));

  open.front()->reject();
  QCoreApplication::processEvents();
  const std::vector<std::string> after = sentActivities();
  // More messages than before proves that "none" was sent by the closing and is not an older
  // entry.
  ASSERT_GT(after.size(), whileOpen.size());
  EXPECT_EQ(after.back(), "none");
}

TEST_F(TeamTaskCardTest, TheCardTakesTheColourOfAMemberWorkingOnItUntilTheyStop) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  EXPECT_FALSE(card->face()->look().borderColor);
  // Replaces the complete list of peers, so a member left out of a call is gone.
  auto peers = [&](std::vector<PeerPresence> list) {
    PresenceState state;
    state.spaces["remote-1"].peers = std::move(list);
    container.notifier(presenceProvider).set(state);
  };
  // Each of the first two peers matches by half: this one works on an item of the same id but on
  // another board, the next one on this board but on another card. Both come before the real
  // match, so a search that tests only one condition would pick the wrong colour.
  const PeerPresence elsewhere{.userId = "u1", .docId = "other-board", .activeItemIds = {"t1"}};
  const PeerPresence otherCard{.userId = "u2", .docId = "b", .activeItemIds = {"t9"}};
  const PeerPresence onIt{.userId = "u3", .docId = "b", .activeItemIds = {"t1"}, .activity = PeerActivity::dragging};
  peers({elsewhere, otherCard, onIt});
  ASSERT_TRUE(card->face()->look().borderColor);
  EXPECT_EQ(*card->face()->look().borderColor, memberColor(space, "u3"));

  // The same member is still on the board but has no active item, which is enough to give the
  // border back.
  peers({elsewhere, otherCard, PeerPresence{.userId = "u3", .docId = "b"}});
  EXPECT_FALSE(card->face()->look().borderColor);
}

// Stands where a column will: it takes cards and remembers the last one dropped.
class CardCatcher : public QWidget, public DropTarget {
 public:
  using QWidget::QWidget;
  // Takes tasks only. The payload can also hold a column, and on that the std::get in dropped
  // would throw.
  bool acceptsDrag(const DragPayload& payload) const override { return std::holds_alternative<Task>(payload); }
  void dropped(const DragPayload& payload, const DragPosition&) override { caught = std::get<Task>(payload).id(); }
  std::string caught;
};

TEST_F(TeamTaskCardTest, ADraggedCardIsCarriedTurnedAtItsGrabbedPointAndReleasedOverNothingMovesNothing) {
  testing::useBundledTheme("hell");
  int started = 0;
  int ended = 0;
  // Built by hand instead of through placeCard, because the drag callbacks are needed to count the
  // start and the end.
  auto* card = new TaskCard(container, storeCard(testing::card("t1", "b", "todo")), [&] { ++started; },
                            [&] { ++ended; }, &window);
  card->setGeometry(20, 20, 250, card->heightForWidth(250));
  show();

  const QPoint grabbed(60, 18);
  // The press fixes the grabbed point, the short move begins the gesture and the move over the
  // window carries the card along.
  QTest::mousePress(card, Qt::LeftButton, {}, grabbed);
  QTest::mouseMove(card, grabbed + QPoint(6, 0));
  const QPoint pointer(330, 260);
  QTest::mouseMove(&window, pointer);
  WindowDrag* drag = WindowDrag::current();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(started, 1);
  auto* feedback = dynamic_cast<CardDragFeedback*>(drag->feedback());
  ASSERT_NE(feedback, nullptr);
  EXPECT_DOUBLE_EQ(feedback->box().width(), card->width());
  EXPECT_DOUBLE_EQ(feedback->turn(), 0.04);
  // Goes from window coordinates to those of the feedback and then back through its turn to a
  // point on the card. If the card hangs at the point it was grabbed by, this gives (60, 18)
  // again, within a pixel.
  const QPointF underPointer = feedback->cardPointUnder(feedback->mapFrom(&window, pointer));
  EXPECT_NEAR(underPointer.x(), grabbed.x(), 1.0);
  EXPECT_NEAR(underPointer.y(), grabbed.y(), 1.0);
  // The card's face stays in its place during the drag, faded to 0.35 by a graphics effect. The
  // effect has to be gone after the release, or the card would stay pale.
  auto* placeholder = dynamic_cast<QGraphicsOpacityEffect*>(card->face()->graphicsEffect());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_DOUBLE_EQ(placeholder->opacity(), 0.35);
  EXPECT_FALSE(card->face()->look().hovered);
  testing::saveScreenshot(window, "card_drag_lifted_hell");

  QTest::mouseRelease(&window, Qt::LeftButton, {}, pointer);
  EXPECT_EQ(WindowDrag::current(), nullptr);
  // The end is reported once even though nothing took the card, so a column can always undo what
  // it did at the start.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(card->face()->graphicsEffect(), nullptr);
  EXPECT_EQ(tasksBox().get("t1")->columnId(), "todo");
  EXPECT_EQ(tasksBox().get("t1")->order(), 1);
  // The whole list is compared: one message when the drag starts and one when it ends, with none
  // for the moves between.
  EXPECT_THAT(sentActivities(), ElementsAre("dragging t1", "none"));
  EXPECT_EQ(container.notifier(syncControllerProvider).ownPresence().activeItemIds, std::vector<std::string>{});
  testing::useBundledTheme("dunkel");
}

TEST_F(TaskCardTest, ADropTargetReceivesTheCardsTask) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  auto* catcher = new CardCatcher(&window);
  catcher->setGeometry(300, 200, 250, 250);
  catcher->show();
  QTest::mousePress(card, Qt::LeftButton, {}, QPoint(30, 10));
  QTest::mouseMove(card, QPoint(40, 10));
  QTest::mouseMove(&window, QPoint(400, 300));
  // The point (400, 300) lies inside the catcher, which covers x from 300 to 550 and y from 200 to
  // 450.
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(400, 300));
  EXPECT_EQ(catcher->caught, "t1");
  EXPECT_FALSE(card->isDragged());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Works on the detail dialog as a user reaches it, by a click on a card. Changes are checked in
// the stored task as well as in the dialog.
class TaskDetailFromCardTest : public TaskCardTest {
 protected:
  // Returns null unless exactly one dialog is open, so a click that opened two fails just like one
  // that opened none.
  TaskDetailDialog* openDetail(TaskCard* card) {
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 10));
    settle();
    const QList<TaskDetailDialog*> open = window.findChildren<TaskDetailDialog*>();
    return open.size() == 1 ? open.front() : nullptr;
  }
  // Reads the stored title, not the one on show in the dialog.
  std::string title(const char* id) const { return tasksBox().get(id)->title(); }
};

TEST_F(TaskDetailFromCardTest, AClickOpensTheDetailAndATitleEditIsOneUndoStepOnceItCloses) {
  // The usual 600 px window is too narrow for the dialog's full width of 900.
  window.resize(1100, 800);
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  TaskDetailDialog* detail = openDetail(card);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->width(), 900);
  EXPECT_EQ(detail->breadcrumb(), "boards/todo");
  testing::saveScreenshot(window, "task_detail_dialog_dark");

  QTest::mouseClick(detail->titleLabel(), Qt::LeftButton);
  settle();
  ASSERT_NE(detail->titleField(), nullptr);
  // With everything selected the typed text replaces the old title instead of being added to it.
  detail->titleField()->selectAll();
  QTest::keyClicks(detail->titleField(), "  Renamed  ");
  QTest::keyClick(detail->titleField(), Qt::Key_Return);
  settle();
  EXPECT_EQ(title("t1"), "Renamed") << "trimmed";

  detail->reject();
  settle();
  // Undo is called only after the dialog has closed, as its edits count as one step once it
  // closes.
  undoTaskChange(container);
  EXPECT_EQ(title("t1"), "t1") << "one step brings the old title back";
  // A second undo finds nothing to take back. If the edit had been stored as several steps, or
  // opening the dialog as one, it would show here.
  undoTaskChange(container);  // nothing else was recorded
  EXPECT_EQ(title("t1"), "t1");
}

TEST_F(TaskDetailFromCardTest, ABlankTitleIsDroppedAndADeletedTaskClosesTheDetailAfterTheFrame) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  // Guarded, because the dialog may be destroyed while events are processed further down.
  QPointer<TaskDetailDialog> detail = openDetail(card);
  ASSERT_TRUE(detail);
  detail->startTitleEditing();
  settle();
  detail->titleField()->selectAll();
  QTest::keyClicks(detail->titleField(), "   ");
  QTest::keyClick(detail->titleField(), Qt::Key_Return);
  settle();
  EXPECT_EQ(title("t1"), "t1");
  ASSERT_NE(detail->titleLabel(), nullptr);
  EXPECT_EQ(detail->titleLabel()->text(), "t1");

  // Deletes the task behind the dialog's back, as a change from elsewhere would.
  container.notifier(tasksProvider).deleteTask("t1");
  EXPECT_TRUE(detail->isVisible()) << "it closes after the frame, not during the change";
  settle();
  // Both outcomes are fine: the dialog object may already be destroyed or only hidden.
  EXPECT_TRUE(!detail || !detail->isVisible());
}

TEST_F(TaskDetailFromCardTest, ATitleBeingTypedOutlivesAChangeMadeElsewhere) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  TaskDetailDialog* detail = openDetail(card);
  ASSERT_NE(detail, nullptr);
  detail->startTitleEditing();
  settle();
  detail->titleField()->selectAll();
  QTest::keyClicks(detail->titleField(), "Half typed");
  // A team member's change reloads the list while the field is open.
  container.notifier(tasksProvider).updateTask(tasksBox().get("t1")->copyWith({.description = "From elsewhere"}));
  settle();
  ASSERT_NE(detail->titleField(), nullptr) << "still editing";
  EXPECT_EQ(detail->titleField()->text(), "Half typed");
  EXPECT_EQ(title("t1"), "t1") << "nothing committed yet";
}

TEST_F(TaskDetailFromCardTest, TheAddMenuOffersPriorityOnlyWhileItsSectionIsHiddenAndMembersNever) {
  TaskCard* card = placeCard(testing::card("t1", "b", "todo"));
  TaskDetailDialog* detail = openDetail(card);
  ASSERT_NE(detail, nullptr);
  // False both for a disabled entry and for a missing one. The active menu is looked up at each
  // call, so the lambda works for every menu opened in turn.
  const auto enabled = [this](const QString& text) {
    QAction* action = entry(openMenu(), text);
    return action != nullptr && action->isEnabled();
  };
  EXPECT_FALSE(detail->showsPrioritySection());
  ASSERT_NE(detail->showTaskAddMenu(), nullptr);
  EXPECT_TRUE(enabled("Priority"));
  EXPECT_FALSE(enabled("Members   with team"));
  // Closed before the next menu opens, since the lookups go by the active popup.
  openMenu()->close();

  detail->showTaskAddMenu();
  entry(openMenu(), "Priority")->trigger();
  openMenu()->close();
  settle();
  // Showing the section is a matter of the dialog alone. The stored priority must still be
  // "medium" afterwards.
  EXPECT_TRUE(detail->showsPrioritySection()) << "shown without changing the priority";
  EXPECT_EQ(tasksBox().get("t1")->priority(), "medium");
  detail->showTaskAddMenu();
  EXPECT_FALSE(enabled("Priority"));
  // The menu opened two lines above is still the active one, so a second entry can be picked from
  // it.
  entry(openMenu(), "Checklist")->trigger();
  openMenu()->close();
  settle();
  EXPECT_EQ(tasksBox().get("t1")->checklists().size(), 1U);
  EXPECT_THAT(detail->shownSections(), ElementsAre("title", "properties", "priority", "description", "checklist"));
}

// The panel shadows' own pixels, without the page under them.
QImage shadowPixels(const QWidget& box) {
  // Renders only the widget that paints the shadow, on a transparent image. An alpha above 0 can
  // then come from nothing but the shadow, whatever the page's colour is.
  QWidget* painter = PanelShadow::of(box)->painterWidget();
  QImage image(painter->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  painter->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TEST_F(TaskDetailFromCardTest, TheLabelsChipTicksALabelAtOnceAndTheBoxCastsShadowsOnlyOnLightPresets) {
  testing::useBundledTheme("hell");
  window.resize(1100, 800);
  labelsBox().put(Label({.id = "bug", .name = "Bug", .colorIndex = 1, .colorValue = -1, .boardId = "b"}));
  // The label was written straight to the box, so the list has to be reloaded before the picker
  // can offer it.
  container.notifier(labelsProvider).reloadLabels();
  const Checklist steps(
      {.id = "c1", .title = "Steps", .items = {ChecklistItem({.id = "i1", .title = "Try", .isCompleted = false})}});
  TaskCard* card = placeCard(testing::card("t1", "b", "todo")
                                 .copyWith({.description = "Every section on show.",
                                            .priority = "high",
                                            .deadline = DateTime::local({.year = 2026, .month = 3, .day = 12}),
                                            .checklists = std::vector<Checklist>{steps}}));
  TaskDetailDialog* detail = openDetail(card);
  ASSERT_NE(detail, nullptr);
  // Taken before the picker opens. The pixel 12 px below its bottom edge lies outside the dialog's
  // box, where only a shadow can paint.
  const QRect box = PanelShadow::of(*detail)->boxRect();
  EXPECT_GT(qAlpha(shadowPixels(*detail).pixel(box.center().x(), box.bottom() + 12)), 0) << "the shadow below the box";

  ASSERT_NE(detail->labelsChip(), nullptr);
  QTest::mouseClick(detail->labelsChip(), Qt::LeftButton);
  settle();
  auto* picker = window.findChild<LabelPicker*>();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->rows().size(), 1U);
  // Another member renames the card while the popover is open; ticking a label keeps that.
  tasksBox().put(tasksBox().get("t1")->copyWith({.title = std::string("Renamed by a member")}));
  container.notifier(tasksProvider).reloadTasks();
  settle();
  QTest::mouseClick(picker->rows().front()->chip(), Qt::LeftButton);
  settle();
  EXPECT_THAT(tasksBox().get("t1")->tags(), ElementsAre("bug")) << "stored at once, the popover still open";
  EXPECT_EQ(tasksBox().get("t1")->title(), "Renamed by a member");
  EXPECT_TRUE(picker->isVisible());
  testing::saveScreenshot(window, "label_popover_over_the_detail_light");
  // Closing without an explicit confirmation must not drop the label, since it was stored at the
  // click; the "labels" section below relies on that.
  picker->reject();
  settle();
  EXPECT_THAT(detail->shownSections(),
              ElementsAre("title", "properties", "labels", "deadline", "priority", "description", "checklist"));
  testing::saveScreenshot(window, "task_detail_dialog_light");

  testing::useBundledTheme("dunkel");
  // The dialog stays open through the change of theme and has to repaint its shadow before the
  // pixels are read.
  settle();
  const QImage dark = shadowPixels(*detail);
  // Samples the middle of the lowest row, which is where a shadow falling downwards would show.
  EXPECT_EQ(qAlpha(dark.pixel(dark.width() / 2, dark.height() - 1)), 0) << "no shadow on a dark preset";
}

}  // namespace
}  // namespace velmora
