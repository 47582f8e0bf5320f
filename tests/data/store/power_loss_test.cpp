#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/data/store/box_file.h"
#include "tests/data/store/box_test_support.h"
#include "tests/data/store/file_write_recorder.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

using namespace std::chrono_literals;
using testing::FileWriteRecorder;
using testing::TestCask;
using Operation = FileWriteRecorder::Operation;
using Contents = std::map<int, std::string>;  // key -> value; a missing key has no entry

// One write of the workload, with what the box holds after it.
struct Step {
  std::vector<int> keys;
  bool deletes = false;
  std::size_t begin = 0;  // the file operations recorded before it, and once it returned
  std::size_t end = 0;
  Contents after;
};

// The writes of a workload: puts of 1 to 6,000 bytes (so that frames and batches cross pages),
// batches of puts and deletes, deletes, and enough overwrites for several compactions. A flush
// (the box closing, the program quitting) now and then marks what must survive any power loss.
struct Workload {
  std::vector<Step> steps;
  std::vector<std::pair<std::size_t, std::size_t>> flushes;  // (operations then, steps then)
  std::vector<Operation> operations;
  std::string boxPath;
};

Workload runWorkload(const std::string& folder) {
  Workload workload;
  FileWriteRecorder recorder;
  TestCask cask(folder, 2ms);  // background flushes land between the writes too
  auto box = cask.openBox("crash");
  workload.boxPath = box->file().path();
  std::mt19937 random(7);
  Contents contents;
  for (int n = 0; n < 260; ++n) {
    Step step;
    step.begin = recorder.size();
    const auto valueOf = [&](int key) {
      const std::size_t size = random() % 4 == 0 ? 2'000 + random() % 4'000 : 1 + random() % 60;
      return "step " + std::to_string(n) + " key " + std::to_string(key) + " " + std::string(size, 'x');
    };
    const int kind = static_cast<int>(random() % 10);
    const int count = kind < 5 ? 1 : 2 + static_cast<int>(random() % 10);
    std::set<int> keys;
    while (static_cast<int>(keys.size()) < count) keys.insert(static_cast<int>(random() % 40));
    step.keys.assign(keys.begin(), keys.end());
    if (kind == 9) {
      step.deletes = true;
      std::vector<Key> deleted(step.keys.begin(), step.keys.end());
      box->deleteKeys(deleted);
      for (int key : step.keys) contents.erase(key);
    } else if (count == 1 && kind == 4) {
      step.deletes = true;
      box->deleteKey(step.keys.front());
      contents.erase(step.keys.front());
    } else {
      std::vector<std::pair<Key, Value>> pairs;
      for (int key : step.keys) {
        contents[key] = valueOf(key);
        pairs.emplace_back(key, contents[key]);
      }
      box->putAllValues(std::move(pairs));
    }
    step.end = recorder.size();
    step.after = contents;
    workload.steps.push_back(std::move(step));
    if (n % 40 == 39) {
      box->flush();
      workload.flushes.emplace_back(recorder.size(), workload.steps.size());
    }
  }
  cask.closeAll();
  workload.flushes.emplace_back(recorder.size(), workload.steps.size());
  workload.operations = recorder.operations();
  return workload;
}

// The files a power loss after the first `cut` operations may leave: every file as last flushed
// plus some of the writes since, and the names as last flushed or as they were.
class PowerLossStates {
 public:
  explicit PowerLossStates(const std::vector<Operation>& operations) : operations_(operations) {}

  // Moves the point of the power loss on to after the first `cut` operations.
  void advanceTo(std::size_t cut) {
    for (; applied_ < cut; ++applied_) apply(operations_[applied_]);
  }

  enum class Writes { dropped, kept, lastTornBySector, lastTornByPage, someKept };
  // Path -> content of the box's files in one such state.
  std::map<std::string, std::string> state(Writes writes, bool namesFlushed, std::mt19937& random) const {
    std::map<std::string, std::string> files;
    for (const auto& [path, file] : namesFlushed ? flushedNames_ : names_) {
      if (!path.ends_with(".cask") && !path.ends_with(".caskc")) continue;
      const File& content = files_.at(file);
      std::string bytes = content.flushed;
      const std::size_t pending = content.pending.size();
      for (std::size_t i = 0; i < pending; ++i) {
        const Operation& operation = content.pending[i];
        const bool last = i + 1 == pending;
        if (writes == Writes::dropped) break;
        if (writes == Writes::someKept && random() % 2 == 0) continue;
        std::size_t keep = operation.bytes.size();
        if (last && writes == Writes::lastTornBySector) keep = tornLength(keep, 512);
        if (last && writes == Writes::lastTornByPage) keep = tornLength(keep, 4096);
        applyTo(bytes, operation, keep);
      }
      files[path] = std::move(bytes);
    }
    return files;
  }

 private:
  struct File {
    std::string flushed;
    std::vector<Operation> pending;  // writes and truncations since the last flush
  };

  // What reaches the disk of a write torn at the last whole unit before its end (half of a
  // write within one unit).
  static std::size_t tornLength(std::size_t length, std::size_t unit) {
    if (length <= unit) return length / 2;
    return (length - 1) / unit * unit;
  }

  static void applyTo(std::string& bytes, const Operation& operation, std::size_t keep) {
    if (operation.kind == Operation::truncate) {
      bytes.resize(static_cast<std::size_t>(operation.offset));
      return;
    }
    const std::size_t end = static_cast<std::size_t>(operation.offset) + keep;
    if (bytes.size() < end) bytes.resize(end);  // a hole before the write reads as zeros
    std::copy_n(operation.bytes.begin(), keep, bytes.begin() + operation.offset);
  }

  void apply(const Operation& operation) {
    switch (operation.kind) {
      case Operation::create:
        files_[operation.file] = File{};
        names_[operation.path] = operation.file;
        break;
      case Operation::write:
      case Operation::truncate:
        files_[operation.file].pending.push_back(operation);
        break;
      case Operation::flush: {
        File& file = files_[operation.file];
        for (const Operation& pending : file.pending) applyTo(file.flushed, pending, pending.bytes.size());
        file.pending.clear();
        break;
      }
      case Operation::rename:
        names_[operation.to] = names_.at(operation.path);
        names_.erase(operation.path);
        break;
      case Operation::remove:
        names_.erase(operation.path);
        break;
      case Operation::folderFlush:
        flushedNames_ = names_;
        break;
    }
  }

  const std::vector<Operation>& operations_;
  std::size_t applied_ = 0;
  std::map<int, File> files_;
  std::map<std::string, int> names_;
  std::map<std::string, int> flushedNames_;
};

// Power losses at every point of a recorded workload (or a sample, to stay within seconds): each
// state a power loss may leave opens, and holds every record flushed before it, no value that no
// write made, no record deleted before the flush, and no part of a batch.
TEST(PowerLossTest, EveryStateAPowerLossMayLeaveOpensWithWholeBatchesAndTheFlushedRecords) {
  velmora::testing::TempDataFolder recording;
  const Workload workload = runWorkload(recording.file("profile"));
  ASSERT_GT(workload.operations.size(), 300u);

  // Opening a damaged state flushes what it cuts out; in memory, where there is such a file
  // system, that costs nothing.
  std::string replaying = (std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                               : std::filesystem::temp_directory_path()) /
                          "velmora-power-loss-XXXXXX";
  ASSERT_NE(::mkdtemp(replaying.data()), nullptr);
  const std::string stateFolder = replaying + "/state";
  std::mt19937 random(11);
  int states = 0;
  PowerLossStates power(workload.operations);
  const std::size_t stride = std::max<std::size_t>(1, workload.operations.size() / 300);
  for (std::size_t cut = 0; cut <= workload.operations.size(); cut += 1 + random() % (2 * stride)) {
    // What must be there: everything written before the last flush that had returned by the cut.
    std::size_t flushedSteps = 0;
    for (const auto& [operations, steps] : workload.flushes) {
      if (operations <= cut) flushedSteps = steps;
    }
    std::size_t lastStep = 0;  // the steps begun by the cut
    while (lastStep < workload.steps.size() && workload.steps[lastStep].begin < cut) ++lastStep;
    const Contents flushed = flushedSteps == 0 ? Contents{} : workload.steps[flushedSteps - 1].after;

    power.advanceTo(cut);
    for (const auto writes : {PowerLossStates::Writes::dropped, PowerLossStates::Writes::kept,
                              PowerLossStates::Writes::lastTornBySector, PowerLossStates::Writes::lastTornByPage,
                              PowerLossStates::Writes::someKept}) {
      for (const bool namesFlushed : {true, false}) {
        SCOPED_TRACE("cut " + std::to_string(cut) + " writes " + std::to_string(static_cast<int>(writes)) +
                     (namesFlushed ? " names flushed" : " names kept"));
        std::filesystem::remove_all(stateFolder);
        std::filesystem::create_directories(stateFolder);
        for (const auto& [path, bytes] : power.state(writes, namesFlushed, random)) {
          velmora::testing::writeFile(stateFolder + "/" + std::filesystem::path(path).filename().string(), bytes);
        }
        ++states;
        Contents found;
        try {
          ::testing::internal::CaptureStdout();
          TestCask cask(stateFolder);
          auto box = cask.openBox("crash");
          ::testing::internal::GetCapturedStdout();
          for (int key = 0; key < 40; ++key) {
            const Value value = box->getValue(key, Value());
            if (!value.isNull()) found[key] = value.get<std::string>();
          }
        } catch (const std::exception& error) {
          ::testing::internal::GetCapturedStdout();
          ADD_FAILURE() << "the box did not open: " << error.what();
          continue;
        }
        // Each key holds what it held at the flush or what a step after it gave it.
        for (int key = 0; key < 40; ++key) {
          std::set<std::optional<std::string>> allowed;
          const auto at = [&](const Contents& contents) {
            const auto found = contents.find(key);
            return found == contents.end() ? std::optional<std::string>() : found->second;
          };
          allowed.insert(at(flushed));
          for (std::size_t s = flushedSteps; s < lastStep; ++s) allowed.insert(at(workload.steps[s].after));
          const auto got = at(found);
          if (!allowed.contains(got)) {
            ADD_FAILURE() << "key " << key << " holds " << (got ? got->substr(0, 20) : "nothing")
                          << ", which it never held since the flush";
            break;
          }
        }
        // A batch of puts that shows anywhere shows everywhere, unless a later step wrote over it.
        for (std::size_t s = flushedSteps; s < lastStep; ++s) {
          const Step& step = workload.steps[s];
          if (step.deletes || step.keys.size() < 2) continue;
          const auto fromThisOrLater = [&](int key) {
            const auto value = found.find(key);
            if (value == found.end()) {
              for (std::size_t later = s + 1; later < lastStep; ++later) {
                const Step& next = workload.steps[later];
                if (next.deletes && std::count(next.keys.begin(), next.keys.end(), key)) return true;
              }
              return false;
            }
            for (std::size_t later = s; later < lastStep; ++later) {
              const auto held = workload.steps[later].after.find(key);
              if (held != workload.steps[later].after.end() && held->second == value->second &&
                  (later == s || std::count(workload.steps[later].keys.begin(), workload.steps[later].keys.end(), key))) {
                return true;
              }
            }
            return false;
          };
          const bool shows = std::any_of(step.keys.begin(), step.keys.end(), [&](int key) {
            const auto value = found.find(key);
            return value != found.end() && value->second == step.after.at(key);
          });
          if (shows && !std::all_of(step.keys.begin(), step.keys.end(), fromThisOrLater)) {
            ADD_FAILURE() << "part of the batch of step " << s << " came back";
          }
        }
      }
    }
    if (HasFailure()) break;
  }
  std::filesystem::remove_all(replaying);
  EXPECT_GT(states, 2'000);
}

}  // namespace
}  // namespace velmora::store
