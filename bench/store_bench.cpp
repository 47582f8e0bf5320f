// The box store against SQLite 3 (WAL, synchronous=OFF, one statement per put) and LevelDB
// (sync=false) on one workload: 100,000 records of about 300 bytes under UUID text keys put
// one by one, reopened and loaded, read in random order and overwritten once. Peak memory is
// measured per engine in a child process of its own. Each single put of the put and overwrite
// phases is timed as well (its slowest and 99th percentile). A summary of the ratios comes last.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_engines.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kRecords = 100'000;
constexpr std::size_t kValueBytes = 300;

struct Workload {
  std::vector<std::string> keys;
  std::vector<std::string> values;
  std::vector<std::string> newValues;
  std::vector<std::size_t> readOrder;
  std::vector<std::size_t> overwriteOrder;
};

// Record i of the data set, made afresh each time from i alone, so the memory child holds no
// copy of the data set: a UUID text key and a text of 280 to 320 bytes (round 0: first
// written, round 1: the overwrite).
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::string keyAt(std::size_t i) {
  static const char* hex = "0123456789abcdef";
  std::string text = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  std::uint64_t bits = mix(i), more = mix(i + (1ull << 40));
  for (char& c : text) {
    if (c != 'x' && c != 'y') continue;
    const unsigned nibble = bits & 15;
    bits = bits >> 4 | (more & 15) << 60;
    more >>= 4;
    c = c == 'x' ? hex[nibble] : hex[8 + (nibble & 3)];
  }
  return text;
}

std::string valueAt(std::size_t i, int round) {
  static const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.:";
  std::uint64_t state = mix(i * 2 + static_cast<std::uint64_t>(round) + (1ull << 50));
  std::string value(kValueBytes - 20 + state % 41, ' ');
  for (char& c : value) {
    state = mix(state);
    c = letters[state % 66];
  }
  return value;
}

std::vector<std::size_t> shuffled(std::uint64_t seed) {
  std::vector<std::size_t> order(kRecords);
  for (std::size_t i = 0; i < kRecords; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937_64(seed));
  return order;
}

// The data set held in memory, for the timed phases.
const Workload& workload() {
  static const Workload data = [] {
    Workload w;
    for (std::size_t i = 0; i < kRecords; ++i) {
      w.keys.push_back(keyAt(i));
      w.values.push_back(valueAt(i, 0));
      w.newValues.push_back(valueAt(i, 1));
    }
    w.readOrder = shuffled(1);
    w.overwriteOrder = shuffled(2);
    return w;
  }();
  return data;
}

const fs::path& root() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return fs::path(pattern);
  }();
  return folder;
}

std::string freshFolder(const std::string& name) {
  static int serial = 0;
  const fs::path folder = root() / (name + "-" + std::to_string(++serial));
  fs::create_directories(folder);
  return folder.string();
}

void putAll(Engine& engine) {
  const Workload& w = workload();
  for (std::size_t i = 0; i < kRecords; ++i) engine.put(w.keys[i], w.values[i]);
}

// A folder holding the whole data set for an engine, made once.
const std::string& populated(const std::string& name) {
  static std::map<std::string, std::string> folders;
  auto [it, made] = folders.try_emplace(name);
  if (made) {
    it->second = freshFolder("populated-" + name);
    auto engine = makeEngine(name);
    engine->open(it->second);
    putAll(*engine);
    engine->close();
  }
  return it->second;
}

using Clock = std::chrono::steady_clock;
std::map<std::string, std::vector<double>> seconds;  // "phase/engine" -> each iteration

template <class Body>
void timed(benchmark::State& state, const std::string& name, Body body) {
  const auto start = Clock::now();
  body();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  state.SetIterationTime(elapsed);
  seconds[name].push_back(elapsed);
}

// The latency of every single put of a phase, over all its iterations: the slowest and the
// 99th percentile, as the counters max_put_us and p99_put_us.
struct PutLatencies {
  std::vector<double> micros;

  template <class Put>
  void time(Put put) {
    const auto start = Clock::now();
    put();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  void report(benchmark::State& state, const std::string& name) {
    std::sort(micros.begin(), micros.end());
    const double max = micros.empty() ? 0 : micros.back();
    const double p99 = micros.empty() ? 0 : micros[micros.size() * 99 / 100];
    state.counters["max_put_us"] = max;
    state.counters["p99_put_us"] = p99;
    latencies[name] = {max, p99};
  }
  static inline std::map<std::string, std::pair<double, double>> latencies;  // name -> (max, p99)
};

void benchPut(benchmark::State& state, const std::string& engineName) {
  const Workload& w = workload();
  PutLatencies latencies;
  latencies.micros.reserve(3 * kRecords);
  for (auto _ : state) {
    auto engine = makeEngine(engineName);
    engine->open(freshFolder("put-" + engineName));
    timed(state, "put/" + engineName, [&] {
      for (std::size_t i = 0; i < kRecords; ++i) latencies.time([&] { engine->put(w.keys[i], w.values[i]); });
    });
    engine->close();
  }
  latencies.report(state, "put/" + engineName);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

void benchReopen(benchmark::State& state, const std::string& engineName) {
  const std::string& folder = populated(engineName);
  for (auto _ : state) {
    auto engine = makeEngine(engineName);
    timed(state, "reopen/" + engineName, [&] {
      engine->open(folder);
      benchmark::DoNotOptimize(engine->loadAll());
    });
    engine->close();
  }
}

void benchFloor(benchmark::State& state, bool strict) {
  const std::string file = populated("cask") + "/bench.cask";
  for (auto _ : state) {
    timed(state, strict ? "reopen/strict_floor" : "reopen/floor",
          [&] { benchmark::DoNotOptimize(strict ? loadStrictFloor(file) : loadFloor(file)); });
  }
}

void benchGet(benchmark::State& state, const std::string& engineName) {
  auto engine = makeEngine(engineName);
  engine->open(populated(engineName));
  const Workload& w = workload();
  for (auto _ : state) {
    timed(state, "get/" + engineName, [&] {
      for (std::size_t i : w.readOrder) benchmark::DoNotOptimize(engine->get(w.keys[i]));
    });
  }
  engine->close();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

void benchOverwrite(benchmark::State& state, const std::string& engineName) {
  const Workload& w = workload();
  PutLatencies latencies;
  latencies.micros.reserve(3 * kRecords);
  for (auto _ : state) {
    const std::string folder = freshFolder("overwrite-" + engineName);
    fs::copy(populated(engineName), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(folder + "/leveldb/LOCK");
    auto engine = makeEngine(engineName);
    engine->open(folder);
    timed(state, "overwrite/" + engineName, [&] {
      for (std::size_t i : w.overwriteOrder) latencies.time([&] { engine->put(w.keys[i], w.newValues[i]); });
    });
    engine->close();
  }
  latencies.report(state, "overwrite/" + engineName);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

std::uintmax_t folderBytes(const std::string& folder) {
  std::uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  return total;
}

// The peak resident memory of this process image. Not getrusage's maxrss: across an exec it
// keeps the peak of the image before it, the forked bench with its whole data set (so every
// engine measured 77 MiB alike).
long highWaterKb() {
  long kb = 0;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) std::sscanf(line, "VmHWM: %ld", &kb);
    std::fclose(status);
  }
  return kb;
}

// In the child: the whole workload for one engine, then its peak resident memory. Records are
// made one at a time, so the peak is the engine's (and the process's few MiB of code).
int peakMemoryChild(const std::string& engineName, const std::string& folder) {
  auto engine = makeEngine(engineName);
  engine->open(folder);
  for (std::size_t i = 0; i < kRecords; ++i) engine->put(keyAt(i), valueAt(i, 0));
  engine->close();
  const std::uintmax_t dataBytes = folderBytes(folder);
  engine->open(folder);
  benchmark::DoNotOptimize(engine->loadAll());
  for (std::size_t i : shuffled(1)) benchmark::DoNotOptimize(engine->get(keyAt(i)));
  for (std::size_t i : shuffled(2)) engine->put(keyAt(i), valueAt(i, 1));
  engine->close();
  std::printf("%ld %ju\n", highWaterKb(), dataBytes);
  return 0;
}

std::map<std::string, std::pair<double, double>> peaks;  // engine -> (peak MiB, data MiB)

void benchPeakMemory(benchmark::State& state, const std::string& engineName) {
  for (auto _ : state) {
    const std::string folder = freshFolder("memory-" + engineName);
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], 1);
      ::execl("/proc/self/exe", "store_bench", "--peak-memory", engineName.c_str(), folder.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    char buffer[128] = {};
    const ssize_t got = ::read(out[0], buffer, sizeof buffer - 1);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    long peakKb = 0;
    unsigned long long dataBytes = 0;
    if (got <= 0 || std::sscanf(buffer, "%ld %llu", &peakKb, &dataBytes) != 2) {
      state.SkipWithError("the memory child failed");
      return;
    }
    const double peakMib = peakKb / 1024.0;
    const double dataMib = static_cast<double>(dataBytes) / (1024.0 * 1024.0);
    peaks[engineName] = {peakMib, dataMib};
    state.counters["peak_MiB"] = peakMib;
    state.counters["data_MiB"] = dataMib;
    state.counters["peak_per_data"] = peakMib / dataMib;
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// One write phase: rates and the cask/leveldb ratio by the median and by the mean, then the
// slowest and the 99th percentile single put of each engine.
void printWritePhase(const std::string& phase, const char* label) {
  const auto rate = [](double secondsTaken) { return kRecords / secondsTaken / 1000.0; };  // k ops/s
  const auto m = [&](const std::string& engine) { return median(seconds[phase + "/" + engine]); };
  const auto a = [&](const std::string& engine) { return mean(seconds[phase + "/" + engine]); };
  std::printf("  %s cask %.0f k/s, leveldb %.0f k/s, sqlite %.0f k/s; cask/leveldb %.2f by the median, %.2f by "
              "the mean (target >= 1)\n",
              label, rate(m("cask")), rate(m("leveldb")), rate(m("sqlite")), m("leveldb") / m("cask"),
              a("leveldb") / a("cask"));
  const auto& latency = PutLatencies::latencies;
  const auto at = [&](const std::string& engine) {
    const auto found = latency.find(phase + "/" + engine);
    return found == latency.end() ? std::pair<double, double>{0, 0} : found->second;
  };
  std::printf("    slowest put: cask %.0f us, leveldb %.0f us, sqlite %.0f us; cask/leveldb %.2f (target <= 2); "
              "p99: cask %.1f us, leveldb %.1f us, sqlite %.1f us\n",
              at("cask").first, at("leveldb").first, at("sqlite").first,
              at("leveldb").first > 0 ? at("cask").first / at("leveldb").first : 0.0, at("cask").second,
              at("leveldb").second, at("sqlite").second);
}

void printSummary() {
  const auto t = [](const std::string& name) { return median(seconds[name]); };
  const auto rate = [&](const std::string& name) { return kRecords / t(name) / 1000.0; };  // k ops/s
  std::printf("\nCask against its targets (median of the iterations unless said)\n");
  printWritePhase("put", "puts:  ");
  std::printf("  gets:   cask %.0f k/s, leveldb %.0f k/s, sqlite %.0f k/s; cask/leveldb %.2f (target >= 2.5), "
              "cask/sqlite %.2f (target >= 3)\n",
              rate("get/cask"), rate("get/leveldb"), rate("get/sqlite"), t("get/leveldb") / t("get/cask"),
              t("get/sqlite") / t("get/cask"));
  std::printf("  reopen and load: cask %.1f ms, floor %.1f ms (strict floor %.1f ms), leveldb %.1f ms, "
              "sqlite %.1f ms; cask/floor %.2f (target <= 1.5), cask/strict floor %.2f\n",
              t("reopen/cask") * 1e3, t("reopen/floor") * 1e3, t("reopen/strict_floor") * 1e3,
              t("reopen/leveldb") * 1e3, t("reopen/sqlite") * 1e3, t("reopen/cask") / t("reopen/floor"),
              t("reopen/cask") / t("reopen/strict_floor"));
  printWritePhase("overwrite", "overwrite all:");
  for (const std::string& engine : kEngines) {
    const auto [peak, data] = peaks[engine];
    std::printf("  peak memory %-8s %.1f MiB for %.1f MiB of files (%.2f)%s\n", engine.c_str(), peak, data,
                data > 0 ? peak / data : 0.0, engine == "cask" ? " (target < 2.5)" : "");
  }
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora::bench;
  if (argc == 4 && std::string(argv[1]) == "--peak-memory") return peakMemoryChild(argv[2], argv[3]);

  for (const std::string& engine : kEngines) {
    benchmark::RegisterBenchmark(("peak_memory/" + engine).c_str(), benchPeakMemory, engine)->Iterations(1);
  }
  const auto timedPhase = [](const std::string& name, auto function) {
    for (const std::string& engine : kEngines) {
      benchmark::RegisterBenchmark((name + "/" + engine).c_str(), function, engine)
          ->UseManualTime()
          ->Iterations(3)
          ->Unit(benchmark::kMillisecond);
    }
  };
  timedPhase("put", benchPut);
  timedPhase("reopen", benchReopen);
  for (const bool strict : {false, true}) {
    benchmark::RegisterBenchmark(strict ? "reopen/strict_floor" : "reopen/floor", benchFloor, strict)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  }
  timedPhase("get", benchGet);
  timedPhase("overwrite", benchOverwrite);

  benchmark::Initialize(&argc, argv);
  // Made before any phase: made lazily, it landed in the first timed put run of the first
  // engine, which then took four times as long as the others.
  workload();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  std::error_code ignored;
  std::filesystem::remove_all(root(), ignored);
  return 0;
}
