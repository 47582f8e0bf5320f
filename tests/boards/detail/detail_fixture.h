/*
 * Sets up the common ground for the detail view tests: stored records, a signed-in account, a
 * fixed clock and a window to show a view in. Tests change the card through store() and read it
 * back through task(), while followTask() passes each change on to the view, so data moves in a
 * circle as it does in the app. SetUp() has to run before these helpers are used, since they rely
 * on the card it stores.
 */
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>
#include <string>

#include "app/data/providers/auth_state.h"
#include "app/boards/detail/detail_clock.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/model/boards/board_records.h"
#include "tests/data/repositories/profile_test.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora::testing {

// A real profile with one board and one card, Robin signed in, and the team space "team" with
// Robin, Ana and the pending Ann (not yet selected). The clock stands at 10 March 2026, 16:00.
class DetailViewTest : public ProfileTest {
 public:
  StateContainer container;

 protected:
  static constexpr const char* kTaskId = "t1";

  void SetUp() override {
    ProfileTest::SetUp();
    useBundledTheme();
    // robinRole_ is read here, so a subclass that wants another role must set it before SetUp(),
    // in its constructor.
    spacesBox().put(Space({.id = "team", .name = "Team", .isPersonal = false, .createdAt = DateTime(),
                           .members = {member("u-robin", "Robin Lee", "robin@example.com", robinRole_),
                                       member("u-ana", "Ana Ruiz", "ana@example.com"),
                                       member("u-ann", "Ann Bell", "ann@example.com", "editor", true)}}));
    boardsBox().put(boardWithColumns("b", {"todo", "done"}, "team"));
    tasksBox().put(card(kTaskId, "b", "todo"));
    // Replaced before a view is built, so that whatever asks this provider for the time gets the
    // fixed one.
    container.override(detailClockProvider, [](Ref&) { return DetailClock([] { return now(); }); });
    container.notifier(authStateProvider)
        .set({.status = AuthStatus::signedIn,
              .account = Account({.id = "1700000000000009", .name = "Robin", .email = "robin@example.com",
                                  .createdAt = DateTime(), .emailConfirmed = true})});
  }

  static DateTime now() { return DateTime::local({.year = 2026, .month = 3, .day = 10, .hour = 16}); }
  static DateTime day(int month, int day, int year = 2026) {
    return DateTime::local({.year = year, .month = month, .day = day});
  }

  void selectTeam() { container.notifier(currentSpaceIdProvider).selectSpace("team"); }

  Task task() {
    for (const Task& task : container.read(tasksProvider)) {
      if (task.id() == kTaskId) return task;
    }
    // ADD_FAILURE records the failure without stopping the test, so a fresh card is returned for
    // the caller to go on with.
    ADD_FAILURE() << "the card is gone";
    return card(kTaskId, "b", "todo");
  }
  void store(const Task& task) { container.notifier(tasksProvider).updateTask(task); }

  // Shows `view` in a test window and gives it each new state of the card.
  template <typename View>
  View* show(View* view, int width = 320) {
    // Call this once per test: a widget keeps its first layout, and a second one would not be
    // installed.
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(view);
    layout->addStretch(1);
    window.setAutoFillBackground(true);
    // The extra 32 are the left and right margins, so the view itself gets `width`.
    window.resize(width + 32, window.sizeHint().height());
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    followTask([view](const Task& task) { view->setTask(task); });
    return view;
  }
  void followTask(std::function<void(const Task&)> onTask) {
    // The callback reads the card again through task() instead of searching the list it is given.
    // There is one subscription member, so a second call overwrites the first.
    subscription_ = container.listen(tasksProvider, [this, onTask](const std::vector<Task>&) { onTask(task()); });
  }

  static SpaceMember member(std::string id, std::string name, std::string email, std::string role = "editor",
                            bool pending = false) {
    return SpaceMember({.id = std::move(id), .name = std::move(name), .email = std::move(email),
                        .role = std::move(role), .pending = pending, .avatar = std::nullopt});
  }

  std::string robinRole_ = "editor";
  QWidget window;

 private:
  // Members are destroyed in reverse order, so this goes before the window that owns the followed
  // view, and the container goes after both.
  Subscription subscription_;
};

}  // namespace velmora::testing
