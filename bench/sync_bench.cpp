// The local work of one sync exchange (the space's fingerprint and its diff against the
// snapshot and the deletion notes, as an exchange works them out) with nothing changed, one
// card edited and 1 % of the records edited, at 100, 1,000 and 10,000 records; one task, event
// and node stored through its list holder, and the snapshot an exchange stores afterwards, at
// 100 and 10,000 records. Each run opens a profile of its own in a fresh data folder, so no run
// sees another's edits. The ratios between the sizes are printed last; with
// --benchmark_repetitions=N they are taken between the medians.
//   build-release/bench/sync_bench [--benchmark_format=json]
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/model/boards/task_list_notifier.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/sync/engine/sync_engine.h"
#include "app/model/weekplan/events/events_provider.h"
#include "bench/ratio_reporter.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kSpace = "team";
constexpr const char* kCreated = "2026-01-02T10:00:00.000";

std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

// A profile of its own for one benchmark run, in a data folder that goes with it.
class RunProfile {
 public:
  RunProfile() : root_(fs::temp_directory_path() / ("velmora_sync_bench_" + std::to_string(::getpid()) + "_" +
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

Task taskNumbered(int i, int boards, const std::string& title) {
  return taskFromJson({{"id", numbered("task-", i)}, {"title", title},
                       {"description", "Some words that describe what is to be done, as cards have."},
                       {"boardId", numbered("board-", i % boards)}, {"columnId", "todo"}, {"createdAt", kCreated}});
}

// A team space of about `records` records in the mix of a real one: six in ten are cards, a
// third nodes, the rest boards, labels, brainstorms and categories.
struct TeamSpace {
  int boards, tasks, labels, brainstorms, nodes, categories;

  explicit TeamSpace(int records)
      : boards(std::max(1, records / 200)),
        labels(records / 25),
        brainstorms(std::max(1, records / 500)),
        nodes(records * 35 / 100),
        categories(std::max(1, records / 333)) {
    tasks = records - boards - labels - brainstorms - nodes - categories;
  }

  int records() const { return boards + tasks + labels + brainstorms + nodes + categories; }

  void fill() const {
    for (int i = 0; i < boards; ++i) {
      boardsBox().put(boardFromJson({{"id", numbered("board-", i)}, {"name", numbered("Board ", i)},
                                     {"columns", Json::array()}, {"createdAt", kCreated}, {"spaceId", kSpace}}));
    }
    std::vector<Task> cards;
    for (int i = 0; i < tasks; ++i) cards.push_back(taskNumbered(i, boards, numbered("A task with a usual title ", i)));
    tasksBox().putAll(cards);
    for (int i = 0; i < labels; ++i) {
      labelsBox().put(labelFromJson({{"id", numbered("label-", i)}, {"name", numbered("Label ", i)},
                                     {"boardId", numbered("board-", i % boards)}}));
    }
    for (int i = 0; i < brainstorms; ++i) {
      brainstormsBox().put(brainstormFromJson({{"id", numbered("idea-", i)}, {"name", numbered("Idea ", i)},
                                               {"createdAt", kCreated}, {"spaceId", kSpace}}));
    }
    std::vector<MindMapNode> all;
    for (int i = 0; i < nodes; ++i) {
      all.push_back(nodeFromJson({{"id", numbered("node-", i)}, {"label", numbered("Node ", i)}, {"x", i * 1.5},
                                  {"y", i * 0.5}, {"mindmapId", numbered("idea-", i % brainstorms)}}));
    }
    nodesBox().putAll(all);
    for (int i = 0; i < categories; ++i) {
      categoriesBox().put(categoryFromJson({{"id", numbered("category-", i)}, {"name", numbered("Category ", i)}}));
    }
  }
};

// What an exchange works out before its request: the difference between the space's records
// and the stored snapshot, given the stored deletion notes.
SpaceDiff localPass(SyncEngine& engine) { return engine.pendingDiff(kSpace); }

// A pass after the cards were edited (outside the timing), the snapshot staying the one of
// the filled space, so every pass finds exactly those edits.
void benchPass(benchmark::State& state, int editsPerHundredRecords, bool oneEdit) {
  const RunProfile profile;
  const TeamSpace space(static_cast<int>(state.range(0)));
  space.fill();
  const auto engine = std::make_shared<SyncEngine>(StoreHandle{});
  engine->saveSyncSnapshot(kSpace, engine->fingerprintSpace(kSpace));
  const int edits = oneEdit                       ? 1
                    : editsPerHundredRecords == 0 ? 0
                                                  : std::max(1, space.records() * editsPerHundredRecords / 100);
  const int stride = std::max(1, space.tasks / std::max(1, edits));
  // The program's first pass after opening reads everything; the runs measure the later ones.
  benchmark::DoNotOptimize(localPass(*engine).empty());
  std::size_t changes = 0;
  int round = 0;
  for (auto _ : state) {
    if (edits > 0) {
      state.PauseTiming();
      ++round;
      for (int e = 0; e < edits; ++e) {
        tasksBox().put(taskNumbered(e * stride, space.boards, "edited in round " + std::to_string(round)));
      }
      state.ResumeTiming();
    }
    const SpaceDiff diff = localPass(*engine);
    changes = diff.pushed.size() + diff.removed.size() + diff.lost.size();
    benchmark::DoNotOptimize(changes);
  }
  engine->dispose();
  state.counters["changed"] = static_cast<double>(changes);
  state.counters["records"] = space.records();
}

// What an exchange that pushed or pulled something stores afterwards: the space's whole
// snapshot text under one key of ui_state, here with one card's text changed each run. (One
// that changed nothing in the snapshot stores nothing.)
void snapshotStore(benchmark::State& state) {
  const RunProfile profile;
  const TeamSpace space(static_cast<int>(state.range(0)));
  space.fill();
  const auto engine = std::make_shared<SyncEngine>(StoreHandle{});
  Fingerprint snapshot = engine->fingerprintSpace(kSpace);
  int round = 0;
  for (auto _ : state) {
    ++round;
    snapshot.of("tasks").set("task-0", taskToJson(taskNumbered(0, space.boards, "edited in round " + std::to_string(round))).dump());
    engine->saveSyncSnapshot(kSpace, snapshot);
  }
  engine->dispose();
  state.counters["records"] = space.records();
}

void passUnchanged(benchmark::State& state) { benchPass(state, 0, false); }
void passOneEdit(benchmark::State& state) { benchPass(state, 0, true); }
void passOnePercent(benchmark::State& state) { benchPass(state, 1, false); }

// One card of N edited and stored through the task list holder.
void storeTask(benchmark::State& state) {
  const RunProfile profile;
  const int count = static_cast<int>(state.range(0));
  std::vector<Task> cards;
  for (int i = 0; i < count; ++i) cards.push_back(taskNumbered(i, 1, numbered("A task with a usual title ", i)));
  tasksBox().putAll(cards);
  StateContainer container;
  TaskListNotifier& tasks = container.notifier(tasksProvider);
  int round = 0;
  for (auto _ : state) {
    ++round;
    tasks.updateTask(taskNumbered((round * 7919) % count, 1, "edited in round " + std::to_string(round)));
  }
  state.counters["records"] = static_cast<double>(container.read(tasksProvider).size());
}

Event eventNumbered(int i, const std::string& title) {
  return eventFromJson({{"id", numbered("event-", i)}, {"title", title},
                        {"startDate", "2026-01-05T09:00:00.000"}, {"endDate", "2026-01-05T10:00:00.000"},
                        {"category", "personal"}, {"colorIndex", 0}, {"isAllDay", false},
                        {"sortOrder", static_cast<double>(i)}});
}

// One event of N edited and stored through the events holder.
void storeEvent(benchmark::State& state) {
  const RunProfile profile;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) eventsBox().put(eventNumbered(i, numbered("Meeting ", i)));
  StateContainer container;
  EventsNotifier& events = container.notifier(eventsProvider);
  int round = 0;
  for (auto _ : state) {
    ++round;
    events.saveEditedEvent(eventNumbered((round * 7919) % count, "edited in round " + std::to_string(round)));
  }
  state.counters["records"] = static_cast<double>(container.read(eventsProvider).size());
}

MindMapNode nodeNumbered(int i, const std::string& label) {
  return nodeFromJson({{"id", numbered("node-", i)}, {"label", label}, {"x", i * 1.5}, {"y", i * 0.5},
                       {"mindmapId", numbered("idea-", i % 10)}});
}

// One node of N edited and stored through the node list holder.
void storeNode(benchmark::State& state) {
  const RunProfile profile;
  const int count = static_cast<int>(state.range(0));
  std::vector<MindMapNode> all;
  for (int i = 0; i < count; ++i) all.push_back(nodeNumbered(i, numbered("Node ", i)));
  nodesBox().putAll(all);
  StateContainer container;
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  int round = 0;
  for (auto _ : state) {
    ++round;
    nodes.updateNode(nodeNumbered((round * 7919) % count, "edited in round " + std::to_string(round)));
  }
  state.counters["records"] = static_cast<double>(container.read(nodesProvider).size());
}

void printRatios(const RatioReporter& reporter) {
  std::FILE* out = reporter.ratioStream();
  std::fprintf(out, "\nRatios (time per pass or store at the larger size / at the smaller):\n");
  for (const char* name : {"pass_unchanged", "pass_one_edit", "pass_one_percent", "store_task", "store_event",
                           "store_node", "snapshot_store"}) {
    const double small = reporter.seconds(std::string(name) + "/100");
    const double large = reporter.seconds(std::string(name) + "/10000");
    if (small <= 0 || large <= 0) continue;
    std::fprintf(out, "  %-18s 10000/100 = %.2f\n", name, large / small);
  }
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora::bench;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  struct Case {
    const char* name;
    void (*run)(benchmark::State&);
    bool middleSize;
  };
  const Case cases[] = {{"pass_unchanged", passUnchanged, true},  {"pass_one_edit", passOneEdit, true},
                        {"pass_one_percent", passOnePercent, true}, {"store_task", storeTask, false},
                        {"store_event", storeEvent, false},        {"store_node", storeNode, false},
                        {"snapshot_store", snapshotStore, false}};
  for (const Case& c : cases) {
    benchmark::internal::Benchmark* bench = benchmark::RegisterBenchmark(c.name, c.run)->Arg(100);
    if (c.middleSize) bench->Arg(1'000);
    bench->Arg(10'000)->Unit(benchmark::kMicrosecond);
  }
  RatioReporter reporter(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
