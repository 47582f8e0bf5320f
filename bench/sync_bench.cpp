// One exchange's local work for a team space of 10,000 records: the fingerprint of the boxes
// (every record written as JSON text) and its diff against the snapshot, once with nothing
// changed and once with 1 % of the tasks edited. Records: 50 boards with 6,000 tasks and 400
// labels, 20 brainstorms with 3,500 nodes, and 30 categories.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/data/profile/profile_storage.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/sync/engine/space_diff.h"
#include "app/sync/engine/sync_engine.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kSpace = "team";
constexpr int kBoards = 50;
constexpr int kTasks = 6'000;
constexpr int kLabels = 400;
constexpr int kBrainstorms = 20;
constexpr int kNodes = 3'500;
constexpr int kCategories = 30;

fs::path benchDataRoot() { return fs::temp_directory_path() / ("velmora_sync_bench_" + std::to_string(::getpid())); }

std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

void fillTeamSpace() {
  const std::string created = "2026-01-02T10:00:00.000";
  for (int i = 0; i < kBoards; ++i) {
    boardsBox().put(boardFromJson({{"id", numbered("board-", i)}, {"name", numbered("Board ", i)},
                                   {"columns", Json::array()}, {"createdAt", created}, {"spaceId", kSpace}}));
  }
  for (int i = 0; i < kTasks; ++i) {
    tasksBox().put(taskFromJson({{"id", numbered("task-", i)}, {"title", numbered("A task with a usual title ", i)},
                                 {"description", "Some words that describe what is to be done, as cards have."},
                                 {"boardId", numbered("board-", i % kBoards)}, {"columnId", "todo"},
                                 {"createdAt", created}}));
  }
  for (int i = 0; i < kLabels; ++i) {
    labelsBox().put(labelFromJson({{"id", numbered("label-", i)}, {"name", numbered("Label ", i)},
                                   {"boardId", numbered("board-", i % kBoards)}}));
  }
  for (int i = 0; i < kBrainstorms; ++i) {
    brainstormsBox().put(brainstormFromJson({{"id", numbered("idea-", i)}, {"name", numbered("Idea ", i)},
                                             {"createdAt", created}, {"spaceId", kSpace}}));
  }
  for (int i = 0; i < kNodes; ++i) {
    nodesBox().put(nodeFromJson({{"id", numbered("node-", i)}, {"label", numbered("Node ", i)}, {"x", i * 1.5},
                                 {"y", i * 0.5}, {"mindmapId", numbered("idea-", i % kBrainstorms)}}));
  }
  for (int i = 0; i < kCategories; ++i) {
    categoriesBox().put(categoryFromJson({{"id", numbered("category-", i)}, {"name", numbered("Category ", i)}}));
  }
}

void benchFingerprintAndDiff(benchmark::State& state, bool editSome) {
  const auto engine = std::make_shared<SyncEngine>(StoreHandle{});
  const Fingerprint snapshot = engine->fingerprintSpace(kSpace);
  if (editSome) {
    for (int i = 0; i < kTasks / 100; ++i) {
      tasksBox().put(taskFromJson({{"id", numbered("task-", i * 100)}, {"title", "edited"},
                                   {"boardId", numbered("board-", i % kBoards)}, {"columnId", "done"},
                                   {"createdAt", "2026-01-02T10:00:00.000"}}));
    }
  }
  std::size_t changes = 0;
  for (auto _ : state) {
    const SpaceDiff diff = diffSpace(engine->fingerprintSpace(kSpace), snapshot, {});
    changes = diff.pushed.size() + diff.removed.size() + diff.lost.size();
    benchmark::DoNotOptimize(changes);
  }
  state.counters["changes"] = static_cast<double>(changes);
  state.counters["records"] = kBoards + kTasks + kLabels + kBrainstorms + kNodes + kCategories;
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora::bench;
  ::setenv("VELMORA_DATA_DIR", benchDataRoot().c_str(), 1);
  velmora::openProfileStorage("1700000000000001");
  fillTeamSpace();
  benchmark::RegisterBenchmark("fingerprint+diff/unchanged", benchFingerprintAndDiff, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("fingerprint+diff/1%_tasks_edited", benchFingerprintAndDiff, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  velmora::closeProfileStorage();
  std::error_code ignored;
  fs::remove_all(benchDataRoot(), ignored);
  return 0;
}
