// The tasks page on one board of 100, 1,000 and 10,000 cards (all but ten in its first column,
// the rest in the second), in a 1280 × 720 offscreen window: what opening the board costs up
// to its first frame, a column scrolled by a page, a drag step that moves the live placement,
// a drop, opening a card's detail and one card stored through its holder, each with the
// window's repaint; a card and an event created through their holders at N records; and the
// UI-thread time of one GET of a brainstorm's nodes at 50 and 5,000 nodes. The ratios to the
// smallest size come last.
//   build-release/bench/board_bench [--benchmark_format=json]
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/api_request.h"
#include "app/api/api_router.h"
#include "app/api/build_api_router.h"
#include "app/api/http_answer.h"
#include "app/boards/views/board_view.h"
#include "app/boards/views/card_drop_slot.h"
#include "app/boards/views/column_view.h"
#include "app/boards/views/open_task_detail.h"
#include "app/boards/views/task_card.h"
#include "app/boards/views/tasks_page.h"
#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/event.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "bench/ratio_reporter.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 720;
constexpr int kCounts[] = {100, 1000, 10000};
constexpr int kInSecondColumn = 10;
constexpr const char* kCreated = "2026-01-02T10:00:00.000";

std::string numbered(const char* prefix, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%05d", prefix, i);
  return text;
}

// A profile of its own for one benchmark run, in a data folder that goes with it.
class RunProfile {
 public:
  RunProfile() : root_(fs::temp_directory_path() / ("velmora_board_bench_" + std::to_string(::getpid()) + "_" +
                                                    std::to_string(++runs_))) {
    ::setenv("VELMORA_DATA_DIR", root_.c_str(), 1);
    openProfileStorage("1700000000000001");
  }
  ~RunProfile() {
    closeProfileStorage();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  RunProfile(const RunProfile&) = delete;
  RunProfile& operator=(const RunProfile&) = delete;

 private:
  static inline int runs_ = 0;
  fs::path root_;
};

void settle() {
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The board "b" with the columns todo, doing and done and `count` cards, as the tasks page
// shows them once it is open (`open`).
class BoardFixture {
 public:
  explicit BoardFixture(int count, bool open = true) {
    Json columns = Json::array();
    for (const char* name : {"todo", "doing", "done"}) {
      columns.push_back({{"id", name}, {"name", name}, {"order", columns.size()}});
    }
    boardsBox().put(boardFromJson({{"id", "b"}, {"name", "Bench"}, {"columns", columns}, {"createdAt", kCreated},
                                   {"spaceId", "personal"}}));
    std::vector<Task> cards;
    for (int i = 0; i < count; ++i) {
      const bool second = i >= count - kInSecondColumn;
      cards.push_back(taskFromJson({{"id", numbered("card-", i)},
                                    {"title", "A task with a usual title " + std::to_string(i)},
                                    {"description", "Some words that describe what is to be done."},
                                    {"boardId", "b"},
                                    {"columnId", second ? "doing" : "todo"},
                                    {"order", second ? i - (count - kInSecondColumn) + 1 : i + 1},
                                    {"createdAt", kCreated}}));
    }
    tasksBox().putAll(cards);
    (void)container.read(tasksProvider);
    container.notifier(selectedBoardIdProvider).set("b");
    window = std::make_unique<QWidget>();
    window->resize(kViewWidth, kViewHeight);
    window->show();
    settle();
    if (open) openPage();
  }
  ~BoardFixture() {
    window.reset();
    settle();
  }

  void openPage() {
    page = new TasksPage(container, window.get());
    page->setGeometry(window->rect());
    page->show();
    settle();
  }
  void closePage() {
    delete page;
    page = nullptr;
    settle();
  }
  ColumnView* column(const std::string& id) const { return page->boardView()->columnView(id); }
  QScrollBar* barOf(const std::string& id) const {
    auto* scroll = qobject_cast<QScrollArea*>(column(id)->listArea()->parentWidget()->parentWidget());
    return scroll->verticalScrollBar();
  }
  TaskListNotifier& tasks() { return container.notifier(tasksProvider); }
  const Task& stored(const std::string& id) { return *tasks().findTask(id); }

  RunProfile profile;
  StateContainer container;
  std::unique_ptr<QWidget> window;
  TasksPage* page = nullptr;
};

// Times each step with the repaint it brings; `reset`, untimed, puts the page back after it.
template <class Step, class Reset>
void timeSteps(benchmark::State& run, Step step, Reset reset) {
  std::int64_t steps = 0;
  for (auto _ : run) {
    const auto start = std::chrono::steady_clock::now();
    step(steps);
    settle();
    run.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ++steps;
    reset(steps);
    settle();
  }
}

void benchBoardOpen(benchmark::State& run, int count) {
  BoardFixture fixture(count, false);
  timeSteps(run, [&](std::int64_t) { fixture.openPage(); }, [&](std::int64_t) { fixture.closePage(); });
}

void benchColumnScroll(benchmark::State& run, int count) {
  BoardFixture fixture(count);
  QScrollBar* bar = fixture.barOf("todo");
  timeSteps(
      run, [&](std::int64_t) { bar->setValue(bar->value() + bar->pageStep()); },
      [&](std::int64_t) {
        if (bar->value() >= bar->maximum()) bar->setValue(0);
      });
}

// The card from the second column dragged over the first, the live placement moving between
// its second and fifth slot.
void benchCardDrag(benchmark::State& run, int count) {
  BoardFixture fixture(count);
  ColumnView* todo = fixture.column("todo");
  const Task dragged = fixture.stored(numbered("card-", count - 1));
  auto slotCentre = [&](std::size_t slot) {
    CardDropSlot* widget = todo->slotAt(slot);
    return widget->mapTo(todo, widget->rect().center());
  };
  todo->dragMoved(dragged, {slotCentre(1), {}});
  settle();
  timeSteps(
      run,
      [&](std::int64_t steps) {
        const QPoint at = slotCentre(steps % 2 == 0 ? 4 : 1);
        todo->dragMoved(dragged, {at, todo->mapToGlobal(at)});
      },
      [](std::int64_t) {});
  todo->dragLeft(dragged);
}

// A card of the second column dropped on the first one's third slot, and moved back untimed.
void benchCardDrop(benchmark::State& run, int count) {
  BoardFixture fixture(count);
  ColumnView* todo = fixture.column("todo");
  const std::string id = numbered("card-", count - 1);
  timeSteps(
      run,
      [&](std::int64_t) {
        const Task dragged = fixture.stored(id);
        const QPoint at = todo->slotAt(2)->mapTo(todo, todo->slotAt(2)->rect().center());
        todo->dragMoved(dragged, {at, {}});
        todo->dropped(dragged, {at, {}});
      },
      [&](std::int64_t) { fixture.tasks().moveTask(id, "doing", 0); });
}

void benchDetailOpen(benchmark::State& run, int count) {
  BoardFixture fixture(count);
  timeSteps(
      run, [&](std::int64_t) { openTaskDetail(fixture.page, fixture.container, numbered("card-", 3)); },
      [&](std::int64_t) {
        for (BlurredDialogRoute* route : fixture.window->findChildren<BlurredDialogRoute*>()) delete route;
      });
}

// A card on screen edited and stored through its holder, the column following.
void benchStoreCard(benchmark::State& run, int count) {
  BoardFixture fixture(count);
  timeSteps(
      run,
      [&](std::int64_t steps) {
        const Task& card = fixture.stored(numbered("card-", 2));
        fixture.tasks().updateTask(card.copyWith({.title = "edited " + std::to_string(steps)}));
      },
      [](std::int64_t) {});
}

// A new card at the end of the first column, with the board open.
void benchCreateCard(benchmark::State& run, int count) {
  BoardFixture fixture(count);
  timeSteps(
      run, [&](std::int64_t steps) { fixture.tasks().createTask("b", "todo", "new " + std::to_string(steps)); },
      [](std::int64_t) {});
}

// An event is made in tens of microseconds: 20 of them would be decided by one tick of the
// scheduler, so this case takes more steps (the list grows by them, 100 to 300 at its smallest).
constexpr int kCreateEventSteps = 200;
constexpr int kEventWarmUps = 3;

Event eventNumbered(int i) {
  return eventFromJson({{"id", numbered("event-", i)}, {"title", "Meeting " + std::to_string(i)},
                        {"startDate", "2026-01-05T09:00:00.000"}, {"endDate", "2026-01-05T10:00:00.000"},
                        {"category", "personal"}, {"colorIndex", 0}, {"isAllDay", false},
                        {"sortOrder", static_cast<double>(i)}});
}

void benchCreateEvent(benchmark::State& run, int count) {
  const RunProfile profile;
  std::vector<Event> events;
  for (int i = 0; i < count; ++i) events.push_back(eventNumbered(i));
  eventsBox().putAll(events);
  StateContainer container;
  // The program reads the spaces at start-up; their first reading gives every event without a
  // space one, which is no cost of a create.
  (void)container.read(canEditProvider);
  EventsNotifier& holder = container.notifier(eventsProvider);
  // The first creates after loading meet cold caches; what grows with the list is the steady cost.
  for (int i = 0; i < kEventWarmUps; ++i) holder.createEvent(eventNumbered(count + kCreateEventSteps + i));
  timeSteps(
      run, [&](std::int64_t steps) { holder.createEvent(eventNumbered(count + static_cast<int>(steps))); },
      [](std::int64_t) {});
}

// What one GET of a brainstorm's nodes keeps the UI thread busy with: the route, and the
// answer put on the wire once a worker has written its body.
void benchApiNodesRead(benchmark::State& run, int count) {
  const RunProfile profile;
  brainstormsBox().put(brainstormFromJson({{"id", "m"}, {"name", "Map"}, {"createdAt", kCreated}, {"spaceId", "personal"}}));
  std::vector<MindMapNode> nodes;
  for (int i = 0; i < count; ++i) {
    nodes.push_back(nodeFromJson({{"id", numbered("node-", i)}, {"label", "Idea " + std::to_string(i)},
                                  {"x", (i % 70) * 220.0}, {"y", (i / 70) * 130.0}, {"mindmapId", "m"}}));
  }
  nodesBox().putAll(nodes);
  StateContainer container;
  (void)container.read(nodesProvider);
  ApiRouter router;
  buildApiRouter(router, container);
  ApiRequest request;
  request.method = "GET";
  request.target = request.path = "/brainstorms/m/nodes";
  std::size_t bytes = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : run) {
    // On the UI thread: the route takes what the answer shows ...
    const Clock::time_point asked = Clock::now();
    std::optional<ApiResponse> answer = router.route(request);
    const Clock::duration routed = Clock::now() - asked;
    // ... a worker writes its body ...
    if (answer) answer = withBodyWritten(std::move(*answer));
    // ... and the UI thread puts it on the wire.
    const Clock::time_point written = Clock::now();
    const QByteArray wire = answer ? httpAnswer(*answer, {}) : QByteArray();
    benchmark::DoNotOptimize(wire.constData());
    run.SetIterationTime(std::chrono::duration<double>(routed + (Clock::now() - written)).count());
    bytes = answer ? static_cast<std::size_t>(answer->body.size()) : 0;
  }
  run.counters["answer_bytes"] = static_cast<double>(bytes);
}

void printRatios(const RatioReporter& reporter) {
  std::FILE* out = reporter.ratioStream();
  std::fprintf(out, "\nCost relative to 100 cards (targets at 10,000: board_open <= 3, the others <= 1.5):\n");
  for (const char* kind : {"board_open", "column_scroll", "card_drag", "card_drop", "detail_open", "store_card",
                           "create_card", "create_event"}) {
    const double base = reporter.seconds(std::string(kind) + "/100");
    for (const int count : kCounts) {
      const double t = reporter.seconds(std::string(kind) + "/" + std::to_string(count));
      std::fprintf(out, "  %-14s %6d: %9.3f ms, %6.2f x\n", kind, count, t * 1e3, base > 0 ? t / base : 0.0);
    }
  }
  for (const int count : {50, 5000}) {
    std::fprintf(out, "  api_nodes_read %6d: %9.3f ms on the UI thread (target at 5,000 <= 16 ms)\n", count,
                 reporter.seconds("api_nodes_read/" + std::to_string(count)) * 1e3);
  }
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora::bench;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  const std::pair<const char*, void (*)(benchmark::State&, int)> cases[] = {
      {"board_open", benchBoardOpen},   {"column_scroll", benchColumnScroll}, {"card_drag", benchCardDrag},
      {"card_drop", benchCardDrop},     {"detail_open", benchDetailOpen},     {"store_card", benchStoreCard},
      {"create_card", benchCreateCard}, {"create_event", benchCreateEvent},
  };
  for (const auto& [kind, function] : cases) {
    for (const int count : kCounts) {
      benchmark::RegisterBenchmark((std::string(kind) + "/" + std::to_string(count)).c_str(), function, count)
          ->UseManualTime()
          ->Iterations(std::string_view(kind) == "create_event" ? kCreateEventSteps : 20)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const int count : {50, 5000}) {
    benchmark::RegisterBenchmark(("api_nodes_read/" + std::to_string(count)).c_str(), benchApiNodesRead, count)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMicrosecond);
  }
  RatioReporter reporter(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
