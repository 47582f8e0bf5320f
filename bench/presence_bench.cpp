// What a flood of presence messages costs the UI thread: 1,000 "presence" messages, each listing
// 1, 10 or 50 peers of a team space whose pointers all move, read by the live connection and
// shown by the peer views of one board (the cursor overlay, the edge markers and the sidebar dot),
// with the window's frames running every 17 messages (1,000 messages a second at 60 frames).
// "paced" is the program as it runs: the presence waits for the next frame; "every_message" shows
// each message as it comes, for comparison. The time is per 1,000 messages; the ratios come last.
//   build-release/bench/presence_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/current_space_notifier.h"
#include "app/data/records/space.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/presence/presence_provider.h"
#include "app/sync/live/live_connection.h"
#include "app/ui/presence/views/offscreen_peer_markers.h"
#include "app/ui/presence/views/peer_cursor_overlay.h"
#include "app/ui/presence/views/peer_dots.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// With 17 messages to a frame, 1,000 messages make 58 full frames (986 messages) and leave 14
// over, which the closing frame in benchFlood takes.
constexpr int kMessages = 1000;
constexpr int kMessagesPerFrame = 17;
constexpr int kPeerCounts[] = {1, 10, 50};
// Ties three places together: the remote id of the team space in RunProfile, the spaceId of each
// message, and the key benchFlood looks up in the presence state. They must stay equal for the
// final check to find the peers.
constexpr const char* kRemote = "r1";
constexpr const char* kBoard = "board";

// A profile of its own for one benchmark run, with the team space current.
class RunProfile {
 public:
  // The process id and the run counter give each instance its own directory, so no iteration
  // starts with records left by an earlier one. The variable is set before the storage is opened.
  RunProfile() : root_(fs::temp_directory_path() / ("velmora_presence_bench_" + std::to_string(::getpid()) + "_" +
                                                    std::to_string(++runs_))) {
    ::setenv("VELMORA_DATA_DIR", root_.c_str(), 1);
    openProfileStorage("1700000000000001");
    spacesBox().put(Space(Space::Fields{.id = "team", .name = "Team", .isPersonal = false, .colorIndex = 0,
                                        .createdAt = DateTime::now(), .members = {}, .remoteId = std::string(kRemote)}));
  }
  // The storage closes before its directory goes. The error_code form keeps a failed removal from
  // throwing out of the destructor.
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

// Frames that run when the benchmark says so, as the event loop would run them.
class BenchFrames {
 public:
  // Both the delay and the repeat flag are ignored: the callback just waits in waiting_ until
  // run() is called. There is one slot, so a later request replaces an earlier one, and destroying
  // the returned timer does not clear it.
  LiveTimerFactory factory() {
    return [this](std::chrono::milliseconds, bool, std::function<void()> fire) {
      waiting_ = std::move(fire);
      return std::unique_ptr<LiveTimer>(std::make_unique<LiveTimer>());
    };
  }
  void run() {
    // The slot is emptied before the callback runs, so a callback that asks for another frame has
    // it kept for the next run(). With nothing waiting, this does nothing.
    if (std::function<void()> fire = std::exchange(waiting_, nullptr)) fire();
  }

 private:
  std::function<void()> waiting_;
};

// Builds all the JSON text up front, so that making it stays out of the measured time.
std::vector<QString> floodMessages(int peers) {
  std::vector<QString> messages;
  for (int i = 0; i < kMessages; ++i) {
    Json list = Json::array();
    for (int client = 1; client <= peers; ++client) {
      list.push_back({{"clientId", client}, {"userId", "user-" + std::to_string(client)},
                      {"name", "Peer " + std::to_string(client)}, {"area", "boards"}, {"docId", kBoard},
                      {"activeItemIds", Json::array()}, {"activity", nullptr},
                      {"x", (i * 7 + client * 13) % 2000}, {"y", (i * 3 + client * 5) % 700},
                      {"viewport", {{"x", 0}, {"y", 0}, {"w", 1280}, {"h", 720}, {"zoom", 1}}}});
    }
    messages.push_back(QString::fromStdString(Json{{"type", "presence"}, {"spaceId", kRemote}, {"peers", list}}.dump()));
  }
  return messages;
}

// Mean seconds per flood, keyed like the benchmark names ("paced/10"). A case that did not run
// reads as 0.
std::map<std::string, double> secondsOf;

void benchFlood(benchmark::State& run, int peers, bool paced) {
  const std::vector<QString> messages = floodMessages(peers);
  double total = 0;
  for (auto _ : run) {
    // Declared first so that it is destroyed last: the storage stays open until the widgets and
    // the container are gone.
    RunProfile profile;
    StateContainer container;
    container.notifier(currentSpaceIdProvider).selectSpace("team");
    BenchFrames frames;
    PresenceNotifier& presence = container.notifier(presenceProvider);
    // Without this call nothing is ever put into frames, so frames.run() below does nothing and
    // only the paints remain.
    if (paced) presence.publishOncePerFrame(frames.factory());
    QWidget board;
    board.resize(1280, 720);
    // The board owns this and the two other peer views as their Qt parent, and deletes them at the
    // end of the iteration.
    auto* cursors = new PeerCursorOverlay(container, std::string(kBoard), {}, 1.0, &board);
    cursors->setGeometry(board.rect());
    auto* markers = new OffscreenPeerMarkers(
        container, kBoard, [](QSizeF size) { return QRectF(QPointF(0, 0), size); }, [](QPointF) {}, &board);
    markers->setGeometry(board.rect());
    new PeerDots(container, kBoard, &board);
    board.show();
    LiveConnection live("http://127.0.0.1:9/sync", "token",
                        LiveCallbacks{.presence = [&](const std::string& id, std::vector<PeerPresence> list) {
                          presence.applyPeers(id, std::move(list));
                        }});
    // Lets the first show and paint happen before the clock starts.
    QApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMessages; ++i) {
      live.handleLiveMessage(messages[i]);
      // True at i = 16, 33 and so on up to 985.
      if (i % kMessagesPerFrame == kMessagesPerFrame - 1) {
        frames.run();
        QApplication::processEvents();  // the frame's paint
      }
    }
    // A last frame for the 14 messages after i = 985, so that their cost is within the measured
    // time.
    frames.run();
    QApplication::processEvents();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.SetIterationTime(elapsed);
    total += elapsed;
    // Every message lists the same peers, so the state must end with exactly that many. The clock
    // has already stopped, so the check costs the result nothing.
    if (presence.state().spaces.at(kRemote).peers.size() != static_cast<std::size_t>(peers)) {
      run.SkipWithError("the last message was not shown");
    }
    live.closeLive();
  }
  // One iteration is one flood of 1,000 messages, so the mean per iteration is already the figure
  // per 1,000 that printSummary shows.
  secondsOf[std::string(paced ? "paced/" : "every_message/") + std::to_string(peers)] = total / run.iterations();
}

void printSummary() {
  std::printf("\nUI-thread time per 1,000 presence messages (frames every %d messages):\n", kMessagesPerFrame);
  for (const int peers : kPeerCounts) {
    const double paced = secondsOf["paced/" + std::to_string(peers)];
    const double every = secondsOf["every_message/" + std::to_string(peers)];
    // Seconds become milliseconds here. A missing paced time prints a ratio of 0 instead of
    // dividing by zero.
    std::printf("  %2d peers: paced %8.2f ms, every message %8.2f ms, every message to paced %6.2f x\n", peers,
                paced * 1000, every * 1000, paced > 0 ? every / paced : 0.0);
  }
  const double one = secondsOf["paced/1"];
  for (const int peers : {10, 50}) {
    std::printf("  paced, %2d peers to 1 peer: %6.2f x\n", peers, one > 0 ? secondsOf["paced/" + std::to_string(peers)] / one : 0.0);
  }
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora::bench;
  // Has to come before QApplication, which picks its platform plugin when constructed. A platform
  // set by the caller is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  for (const bool paced : {true, false}) {
    for (const int peers : kPeerCounts) {
      // The lambda copies peers and paced because it runs only after both loops have ended. The
      // name must match the key benchFlood stores under.
      benchmark::RegisterBenchmark(
          (std::string(paced ? "paced/" : "every_message/") + std::to_string(peers)).c_str(),
          [peers, paced](benchmark::State& run) { benchFlood(run, peers, paced); })
          ->UseManualTime()
          ->Iterations(5)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Reads what the runs stored, so it must follow them.
  printSummary();
  return 0;
}
