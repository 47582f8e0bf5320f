// The week plan and its event dialog while events are deleted and changed under them, through
// the list holder, as a sync pass or the local API does, from before the first frame on.
#include "app/data/store/box_file.h"
#include "app/ui/widgets/user_write.h"
#include "tests/support/full_disk.h"
#include "tests/weekplan/screen/week_plan_page_fixture.h"

namespace velmora {
namespace {

using testing::eventAt;

constexpr CalendarDate kLifetimeMonday{2026, 12, 14};

class EventLifetimeTest : public testing::WeekPlanPageTest {
 protected:
  static std::string idOf(int i) { return "e" + std::to_string(i); }
  static CalendarDate dayOf(int i) { return {2026, 12, 14 + i % 7}; }

  // Paints the whole window and every dialog at once, as the first frames do.
  void paintNow() {
    if (frame) frame->repaint();
    for (EventDialog* dialog : frame->findChildren<EventDialog*>()) {
      if (dialog->isVisible()) dialog->repaint();
    }
  }
  // Deletes every third of the events in [from, to) and moves the others a day on.
  void churn(int from, int to) {
    EventsNotifier& events = container.notifier(eventsProvider);
    for (int i = from; i < to; ++i) {
      if (i % 3 == 0) {
        events.deleteEvent(idOf(i));
      } else if (const std::optional<Event> event = findEvent(idOf(i))) {
        events.saveEditedEvent(event->copyWith({.startDate = atLocalTime(dayOf(i + 1), 9, 0)}));
      }
      if (i % 10 == 0) paintNow();
    }
    paintNow();
  }
  std::optional<Event> findEvent(const std::string& id) {
    for (const Event& event : container.read(eventsProvider)) {
      if (event.id() == id) return event;
    }
    return std::nullopt;
  }
};

TEST_F(EventLifetimeTest, ThePlanAndItsDialogsFollowDeletesAndChangesAtAnyMomentAndADialogOfAGoneEventCloses) {
  container.notifier(weekStartProvider).set(atLocalTime(kLifetimeMonday, 0, 0));
  for (int i = 0; i < 300; ++i) eventsBox().put(eventAt(idOf(i), dayOf(i), 8 + i % 10, 0));
  container.notifier(eventsProvider).reloadEvents();

  // Before the first frame: the window is built and shown, nothing has been painted yet.
  router = std::make_unique<AppRouter>("/home");
  frame = std::make_unique<AppFrame>(container, *router, shellPages());
  frame->resize(1400, 800);
  frame->show();
  churn(0, 60);
  // During the first frames.
  QApplication::processEvents();
  churn(60, 120);
  settle();
  auto* screen = dynamic_cast<WeekPlanScreen*>(frame->pageHost()->page());
  ASSERT_NE(screen, nullptr);

  // Two dialogs, each typed into: one of an event that goes, one of an event that stays.
  const std::optional<Event> going = findEvent(idOf(121));
  ASSERT_TRUE(going);
  // A closed dialog is deleted by its route.
  QPointer<EventDialog> goingDialog = openEventDialog(screen, container, going);
  QApplication::processEvents();
  churn(120, 150);
  settle();
  goingDialog->titleField()->setText("Typed, then deleted");
  container.notifier(eventsProvider).deleteEvent(going->id());
  paintNow();
  settle();
  EXPECT_TRUE(!goingDialog || !goingDialog->isVisible()) << "a dialog of a deleted event closes";
  ASSERT_NE(currentToast(frame.get()), nullptr);
  EXPECT_EQ(currentToast(frame.get())->text(), "This event was deleted");
  EXPECT_FALSE(findEvent(going->id())) << "closing does not bring it back";

  const std::optional<Event> staying = findEvent(idOf(122));
  ASSERT_TRUE(staying);
  EventDialog* stayingDialog = openEventDialog(screen, container, staying);
  settle();
  QLineEdit* title = stayingDialog->titleField();
  QApplication::setActiveWindow(stayingDialog);
  title->setFocus();
  QTest::keyClicks(title, " kept");
  title->setSelection(title->text().size() - 1, -3);  // "kep", the caret inside the word
  // The edited event itself changes elsewhere (its colour), its neighbours come and go, and the categories
  // that the dialog shows as chips change: the field being typed in stays as the user left it.
  container.notifier(eventsProvider).saveEditedEvent(staying->copyWith({.colorIndex = 5}));
  container.notifier(categoriesProvider).addCategory(2, "Travel");
  churn(150, 300);
  settle();
  ASSERT_TRUE(stayingDialog->isVisible());
  EXPECT_EQ(title->text(), QString::fromStdString(staying->title()) + " kept");
  EXPECT_EQ(title->selectedText(), "kep");
  EXPECT_EQ(title->cursorPosition(), title->text().size() - 4);
  EXPECT_EQ(QApplication::focusWidget(), title);
  click(stayingDialog->saveButton());
  ASSERT_TRUE(findEvent(staying->id()));
  EXPECT_EQ(findEvent(staying->id())->title(), staying->title() + " kept");

  // Every event left is on screen where the holder has it.
  for (const Event& event : container.read(eventsProvider)) {
    const CalendarDate day = localDateOf(event.startDate());
    if (DayColumn* shown = column(day)) {
      EXPECT_NE(shown->tileOf(event.id()), nullptr) << event.id();
    }
  }
}

// On a full disk a new event is not stored: the dialog stays open with what was typed and says
// why, and the next save, once there is room, stores it.
TEST_F(EventLifetimeTest, AnEventTheDiskRefusesKeepsItsDialogOpenWithTheTypedTitle) {
  container.notifier(weekStartProvider).set(atLocalTime(kLifetimeMonday, 0, 0));
  WeekPlanScreen& screen = showPage();
  QPointer<EventDialog> dialog = openEventDialog(&screen, container, std::nullopt, atLocalTime(kLifetimeMonday, 0, 0));
  settle();
  dialog->titleField()->setText("Dentist");
  {
    const testing::FullDisk full(eventsBox().box().file().path());
    click(dialog->saveButton());
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_NE(notSavedToast(dialog), nullptr);
    EXPECT_EQ(notSavedToast(dialog)->text(), "The event could not be saved. The disk is full.");
    EXPECT_EQ(dialog->titleField()->text(), "Dentist");
  }
  EXPECT_TRUE(stored().empty());
  click(dialog->saveButton());
  EXPECT_TRUE(!dialog || !dialog->isVisible());
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored().begin()->second.title(), "Dentist");
}

}  // namespace
}  // namespace velmora
