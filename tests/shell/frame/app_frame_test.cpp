// The frame over a real open profile: its global keys, the page host's swaps and counts, and
// what the location publisher tells the recent items and the own presence.
#include "app/shell/frame/views/app_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <memory>

#include "app/data/providers/core_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/library/search/recent_items_notifier.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/location_publisher.h"
#include "app/shell/frame/views/page_host.h"
#include "app/shell/frame/views/shell_pages.h"
#include "app/shell/frame/views/top_bar.h"
#include "app/sync/sync_providers.h"
#include "app/model/weekplan/events/week_plan_selection.h"
#include "app/update/update_controller_provider.h"
#include "app/update/views/update_banner.h"
#include "tests/shell/frame/shell_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/sync/recording_live_connection.h"
#include "tests/update/support/scripted_update_controller.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A focusable page that keeps every key it gets, as a text editor inside a page would.
class KeyKeepingPage : public QWidget {
 public:
  KeyKeepingPage() { setFocusPolicy(Qt::StrongFocus); }

 protected:
  // Qt passes an ignored key event on to the parent widget. Accepting it ends its way here, so the
  // frame never gets the key.
  void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

// The frame's own behaviour does not depend on what a page shows; plain pages keep the real
// pages' own start-up (selecting or creating a board, say) out of what these tests watch.
PageTable plainPages() {
  // Takes its locations from the real table, so the same routes are known and the same ones end in
  // the error page; only the factories are replaced.
  PageTable pages;
  for (const auto& [location, factory] : shellPages()) {
    pages[location] = [](StateContainer&) -> QWidget* { return new EmptyPage; };
  }
  return pages;
}

class AppFrameTest : public testing::ShellTest {
 protected:
  // The profile is open before a test touches the container or builds the frame, because the frame
  // is tested over real profile storage.
  AppFrameTest() { openProfileStorage("ada"); }

  // Builds the router first, as the frame is given a reference to it, then waits until the window
  // is active so that focus and key checks hold. The closing settle lets the first publish run, so
  // tests see the presence of the start location.
  AppFrame& showFrame(const std::string& location, PageTable pages = plainPages()) {
    router = std::make_unique<AppRouter>(location);
    frame = std::make_unique<AppFrame>(container, *router, std::move(pages));
    frame->resize(1280, 720);
    frame->show();
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    settle();
    return *frame;
  }
  // Lets the publish that follows each change run.
  static void settle() {
    QCoreApplication::processEvents();
    // A second round for work that the first one queued in turn.
    QCoreApplication::processEvents();
  }
  // Asks the controller anew on each call, so a check after settle sees the current presence.
  const OwnPresence& presence() { return container.notifier(syncControllerProvider).ownPresence(); }
  const std::vector<RecentItem>& recent() { return container.read(recentItemsProvider); }

  // Declared before the frame so that it is destroyed after it: the frame refers to the router.
  std::unique_ptr<AppRouter> router;
  std::unique_ptr<AppFrame> frame;
};

TEST_F(AppFrameTest, CtrlBTogglesTheSidebarUnlessAFocusedViewKeepsTheKey) {
  PageTable pages = plainPages();
  pages["/home"] = [](StateContainer&) -> QWidget* { return new KeyKeepingPage; };
  AppFrame& shown = showFrame("/brainstorm", pages);
  ASSERT_TRUE(shown.hasFocus()) << "the frame takes the focus when first shown";
  ASSERT_FALSE(container.read(sidebarOpenProvider));

  // The three presses build on one another: this one opens the sidebar, the next closes it through
  // an unfocused page's parent chain, and the last must leave it closed.
  QTest::keyClick(&shown, Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(container.read(sidebarOpenProvider));
  // A focused view that leaves the key alone lets it reach the frame.
  shown.pageHost()->page()->setFocusPolicy(Qt::StrongFocus);
  shown.pageHost()->page()->setFocus();
  QTest::keyClick(shown.pageHost()->page(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_FALSE(container.read(sidebarOpenProvider));

  router->go("/home");
  // The page is asked for again after go, since the swap is immediate and the earlier page is no
  // longer the shown one.
  shown.pageHost()->page()->setFocus();
  QTest::keyClick(shown.pageHost()->page(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_FALSE(container.read(sidebarOpenProvider)) << "the page kept Ctrl+B";
}

TEST_F(AppFrameTest, EachPressOfTheSearchBindingRaisesTheRequestByOne) {
  AppFrame& shown = showFrame("/brainstorm");
  // The request is a counter, so two presses in a row remain two requests. The test compares with
  // the value found at the start and does not assume zero.
  const int before = container.read(searchOpenRequestProvider);
  QTest::keyClick(&shown, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(&shown, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(container.read(searchOpenRequestProvider), before + 2);
  QTest::keyClick(&shown, Qt::Key_K);  // no binding: nothing
  EXPECT_EQ(container.read(searchOpenRequestProvider), before + 2);
}

TEST_F(AppFrameTest, GoingToAnotherLocationSwapsThePageAtOnceAndCountsItOnce) {
  AppFrame& shown = showFrame("/home");
  EXPECT_EQ(usage.count("screen.week"), 1);
  // A QPointer turns null once the page is deleted, so the later checks hold no dangling address.
  QPointer<QWidget> homePage = shown.pageHost()->page();

  router->go("/tasks");
  QWidget* tasksPage = shown.pageHost()->page();
  ASSERT_NE(tasksPage, nullptr);
  ASSERT_NE(tasksPage, homePage.data()) << "a new page for the new location";
  EXPECT_TRUE(tasksPage->isVisible());
  EXPECT_EQ(tasksPage->geometry(), shown.stack()->rect());
  // Reads the old page directly after the swap, before the test processes events. A host that
  // deleted it on the spot would leave a null pointer here.
  EXPECT_FALSE(homePage->isVisible()) << "no transition: the old page is gone at once";
  EXPECT_EQ(usage.count("screen.boards"), 1);

  router->go("/tasks");  // the same location again: no new page, no count
  EXPECT_EQ(shown.pageHost()->page(), tasksPage);
  router->go("/nowhere");
  // A location without an entry in the page table gets the error page, which names the location
  // asked for. The counts at the end show that this visit added nothing to the other screens.
  auto* error = qobject_cast<RouteErrorPage*>(shown.pageHost()->page());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->message(), "Page not found: /nowhere");
  router->go("/home");
  EXPECT_NE(shown.pageHost()->page(), homePage.data()) << "a page is built anew each time it is entered";
  // Entered twice, counted twice. The boards stay at one although the router was sent to /tasks
  // twice, because the second time changed nothing.
  EXPECT_EQ(usage.count("screen.week"), 2);
  EXPECT_EQ(usage.count("screen.boards"), 1);
}

TEST_F(AppFrameTest, OnTheBoardsTheSelectedBoardIsRecordedAndIsThePresence) {
  // Selected before the frame is shown, so the very first publish already carries the board.
  container.notifier(selectedBoardIdProvider).set("board-7");
  showFrame("/tasks");
  EXPECT_EQ(presence().area, "boards");
  EXPECT_EQ(presence().docId, "board-7");
  EXPECT_THAT(recent(), ElementsAre(RecentItem{"board-7", HitKind::board}));

  container.notifier(selectedBoardIdProvider).set("board-8");
  settle();
  // The newest entry comes first, and the earlier board stays in the list behind it.
  EXPECT_THAT(recent(), ElementsAre(RecentItem{"board-8", HitKind::board}, RecentItem{"board-7", HitKind::board}));
  EXPECT_EQ(presence().docId, "board-8");

  // A task's detail view open: its item is the presence, not the page's.
  container.notifier(openItemProvider).set(OpenItem{"boards", "task:t-1"});
  settle();
  EXPECT_EQ(presence(), (OwnPresence{.area = "boards", .docId = "task:t-1"}));
  // Closing the detail falls back to the selected board, which was still board-8 underneath.
  container.notifier(openItemProvider).set(std::nullopt);
  settle();
  EXPECT_EQ(presence().docId, "board-8");
}

TEST_F(AppFrameTest, RebuildsAndReloadsTellNothingSoTheEditedTaskAndTheSelectionStand) {
  testing::RecordingLiveConnection sent;
  SyncController& sync = container.notifier(syncControllerProvider);
  // The recorder is a local of this test while the controller belongs to the container, so it has
  // to be detached again at the end.
  sync.setLiveConnection(&sent);
  container.notifier(selectedBoardIdProvider).set("board-7");
  showFrame("/tasks");
  auto* publisher = frame->findChild<LocationPublisher*>();
  ASSERT_NE(publisher, nullptr);
  // Each sync pass rebuilds the frame, each reload sets the page's selection again.
  const auto rebuildsAndReloads = [&] {
    // Several rounds, so that a publish that slips through only on a repeat is caught as well.
    // Setting the selection to its present value stands for a reload that changes nothing.
    for (int i = 0; i < 3; ++i) {
      publisher->schedulePublish();
      container.notifier(selectedBoardIdProvider).set(container.read(selectedBoardIdProvider));
      settle();
    }
  };

  // The task detail tells its editing before its open item reaches the publisher.
  const OwnPresence editing{.area = "boards", .docId = "task:t-1", .activeItemIds = {"t-1"},
                            .activity = PeerActivity::editing};
  container.notifier(openItemProvider).set(OpenItem{"boards", "task:t-1"});
  // Told before settle, so the publisher runs afterwards and finds the same area and docId already
  // in place. If it published regardless, it would replace the presence with one lacking the
  // active item and the editing activity.
  sync.setPresence(editing.area, editing.docId, editing.activeItemIds, editing.activity);
  // Counted after the editing was told, so any later increase could come only from the publisher.
  const std::size_t sentWhileEditing = sent.presences.size();
  settle();
  rebuildsAndReloads();
  EXPECT_EQ(presence(), editing);
  EXPECT_EQ(sent.presences.size(), sentWhileEditing);

  container.notifier(openItemProvider).set(std::nullopt);
  sync.setPresence("boards", "board-7");  // as the closing detail tells it
  // Adds the selected item to the place told just before. The publisher knows only the place, so a
  // needless publish would wipe t-2.
  sync.publishSelection({"t-2"}, PeerActivity::selected);
  const std::size_t sentWithSelection = sent.presences.size();
  settle();
  rebuildsAndReloads();
  EXPECT_EQ(presence().activeItemIds, std::vector<std::string>{"t-2"});
  EXPECT_EQ(sent.presences.size(), sentWithSelection);

  // Another board is another place: told once.
  container.notifier(selectedBoardIdProvider).set("board-8");
  settle();
  rebuildsAndReloads();
  EXPECT_EQ(presence(), (OwnPresence{.area = "boards", .docId = "board-8"}));
  // Exactly one more message: the change of board is told, and the three rounds after it are not.
  // The new presence also drops the selection that belonged to board-7.
  EXPECT_EQ(sent.presences.size(), sentWithSelection + 1);
  sync.setLiveConnection(nullptr);
}

TEST_F(AppFrameTest, OnTheWeekPlanTheShownDayIsThePresenceAndNothingIsRecorded) {
  // The hour is there to show that only the date counts: 15:00 on 9 March 2026 becomes
  // tag:2026-03-09.
  container.notifier(selectedDayProvider).set(DateTime::local({.year = 2026, .month = 3, .day = 9, .hour = 15}));
  // A board is selected too, yet on this page it must reach neither the presence nor the recent
  // items.
  container.notifier(selectedBoardIdProvider).set("board-7");
  showFrame("/home");
  EXPECT_EQ(presence(), (OwnPresence{.area = "home", .docId = "tag:2026-03-09"}));
  EXPECT_THAT(recent(), IsEmpty());

  // Another page's selection does not publish here.
  container.notifier(syncControllerProvider).setPresence("elsewhere", std::nullopt);
  container.notifier(selectedBoardIdProvider).set("board-8");
  settle();
  // The made-up area serves as a marker: a publish would have overwritten it, so its survival
  // proves that none ran.
  EXPECT_EQ(presence().area, "elsewhere");

  // A switch of space publishes again on the same page.
  container.notifier(currentSpaceIdProvider).selectSpace("team-1");
  settle();
  // The marker is gone although page and day are the same, so the switch of space did cause a
  // publish.
  EXPECT_EQ(presence(), (OwnPresence{.area = "home", .docId = "tag:2026-03-09"}));
}

TEST_F(AppFrameTest, SectionsOfTheOtherLocations) {
  showFrame("/settings");
  // Without a docId: the settings have an area but no document to name.
  EXPECT_EQ(presence(), (OwnPresence{.area = "settings"}));
  router->go("/somewhere");
  settle();
  // A location that is not in the page table is reported as weekplan, while /home itself reports
  // home.
  EXPECT_EQ(presence(), (OwnPresence{.area = "weekplan"}));
  container.notifier(selectedBrainstormIdProvider).set("bs-1");
  router->go("/brainstorm");
  settle();
  EXPECT_EQ(presence(), (OwnPresence{.area = "brainstorm", .docId = "bs-1"}));
  // The settings and the unknown location left no trace in the list; only the brainstorm is
  // recorded.
  EXPECT_THAT(recent(), ElementsAre(RecentItem{"bs-1", HitKind::brainstorm}));
}

TEST_F(AppFrameTest, APublishScheduledBeforeTheFrameWentAwayDoesNothing) {
  showFrame("/settings");
  // Set after the first publish has run, as a marker that a late publish would overwrite.
  container.notifier(syncControllerProvider).setPresence("before", std::nullopt);
  router->go("/tasks");
  // No settle between go and this line, so the publish is still waiting when the frame is
  // destroyed. Running the events afterwards must neither touch the dead frame nor change the
  // presence.
  frame.reset();
  settle();
  EXPECT_EQ(presence().area, "before");
}

TEST_F(AppFrameTest, TheUpdateBannerSitsUnderTheTopBarAndTheReadyCardInTheCorner) {
  testing::RecordedStarts recorded;
  testing::ScriptedUpdateController* controller = nullptr;
  // Installed before the frame is built, so that the frame finds the scripted controller. The
  // container gets the ownership; the raw pointer is kept to drive it and is set only once the
  // provider has been built.
  container.override(updateControllerProvider, [&](Ref&) {
    auto made = std::make_unique<testing::ScriptedUpdateController>(recorded);
    controller = made.get();
    return made;
  });
  showFrame("/settings");
  auto* banner = frame->findChild<UpdateBanner*>();
  QWidget* card = frame->stack()->layer(FrameStack::Layer::updateReadyCard);
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(banner->isVisible());
  EXPECT_FALSE(card->isVisible());
  // QRect::bottom() is the last row inside the rectangle, hence the + 1. A bar of 48 rows starting
  // at 0 has bottom 47, and the stack begins at 48.
  EXPECT_EQ(frame->stack()->geometry().top(), frame->topBar()->geometry().bottom() + 1) << "no room while silent";

  controller->setGate(VersionGate::warning(5));
  controller->setPhase(UpdatePhase::ready(testing::offerOf130(), testing::planIn(dataFolder.file("tmp"))));
  settle();
  ASSERT_TRUE(banner->isVisible());
  EXPECT_EQ(banner->geometry().top(), frame->topBar()->geometry().bottom() + 1);
  EXPECT_EQ(banner->width(), frame->width());
  // The banner takes its room from the stack, which now starts below the banner and no longer
  // directly below the top bar.
  EXPECT_EQ(frame->stack()->geometry().top(), banner->geometry().bottom() + 1);
  ASSERT_TRUE(card->isVisible());
  const QRect stack = frame->stack()->rect();
  // Both right edges are inclusive, so their difference is exactly the inset and needs no + 1.
  EXPECT_EQ(card->geometry().right(), stack.right() - FrameStack::kCardInset);
  EXPECT_EQ(card->geometry().bottom(), stack.bottom() - FrameStack::kCardInset);
  EXPECT_EQ(card->height(), card->sizeHint().height());
  testing::saveScreenshot(*frame, QStringLiteral("frame_update_banner_and_card"));

  // The shorter scheduled card moves down to keep its corner.
  controller->setPhase(UpdatePhase::scheduled());
  settle();
  // The bottom edge is checked again with the new height: resizing the card from its top left
  // corner alone would lift it off the inset.
  EXPECT_EQ(card->geometry().bottom(), stack.bottom() - FrameStack::kCardInset);
  EXPECT_EQ(card->height(), card->sizeHint().height());
}

}  // namespace
}  // namespace velmora
