// The local API over a loopback connection at 100 and 5,000 records of each kind (nodes of the
// brainstorm shown, cards of one board, brainstorms, folders), with the brainstorm page open so
// that every change is followed by the page as on a real screen: requests per second for the
// reads and for each kind of write. The client keeps one connection open, as local tools do.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTcpSocket>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/api/local_api_server.h"
#include "app/model/boards/board_list_notifier.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;

// printSummary() spells these two counts out in its keys and headings, and main() picks the
// iterations by them, so a new count needs changes there too.
constexpr int kCounts[] = {100, 5000};
const DateTime kCreated = DateTime::fromMillisecondsSinceEpoch(1'700'000'000'000);

// Filled by timeRequests() and read by printSummary() once all runs are over; a repeated run of
// the same name replaces its value.
std::map<std::string, double> seconds;  // "write/node create/100" → mean seconds per request

// The process id keeps two benches running at the same time out of each other's folder.
fs::path dataRoot() { return fs::temp_directory_path() / ("velmora_api_bench_" + std::to_string(::getpid())); }

// A profile with `count` records of each kind, the API on a free port and the brainstorm page
// showing the brainstorm "b".
class ApiFixture {
 public:
  explicit ApiFixture(int count) {
    // Each fixture of this process uses the same path, so whatever is left there goes first and
    // every run starts from the seeded records alone.
    fs::remove_all(dataRoot());
    fs::create_directories(dataRoot());
    ::setenv("VELMORA_DATA_DIR", dataRoot().c_str(), 1);
    // The storage opens only once the folder exists and the environment names it; seeding in turn
    // needs the open storage.
    openProfileStorage("1700000000000001");
    seed(count);
    // Selected before the page is built, so the page finds its brainstorm at once.
    container.notifier(selectedBrainstormIdProvider).set("b");
    window = std::make_unique<QWidget>();
    window->resize(1280, 720);
    page = new BrainstormCanvas(container, BrainstormCanvas::runDataFolder(), window.get());
    page->resize(1280, 720);
    window->show();
    settle();
    server = std::make_unique<LocalApiServer>(container, 0);
    // The server was given port 0, so the real port is asked for only after the start.
    startHttpApi(*server);
    socket.connectToHost(QStringLiteral("127.0.0.1"), server->port());
    while (socket.state() != QAbstractSocket::ConnectedState) QCoreApplication::processEvents();
  }
  ~ApiFixture() {
    // Taken down in reverse: the connection and the server go before the page, and the storage
    // closes only when none of them can use it any more. The folder is deleted last, after its
    // files are closed.
    socket.abort();
    server.reset();
    window.reset();
    settle();
    closeProfileStorage();
    fs::remove_all(dataRoot());
  }

  static void settle() {
    // Handling one event may post another, so a single pass could leave the page behind. The
    // passes do not wait: a timer that is not yet due stays pending.
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }

  // One request on the kept connection, waited for with the event loop running, as the server
  // shares the thread. The answer's body.
  std::string request(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr) {
    // The default body is a JSON null, which is sent as an empty body with a length of 0 and not
    // as the text "null".
    const std::string text = body.is_null() ? std::string() : body.dump();
    socket.write(QByteArray::fromStdString(method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                           std::to_string(text.size()) + "\r\n\r\n" + text));
    QByteArray received;
    qsizetype end = -1;
    while (end < 0) {
      // Sleeps until an event arrives instead of spinning, and gives the server its turn to read
      // the request and answer.
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      received += socket.readAll();
      const qsizetype headEnd = received.indexOf("\r\n\r\n");
      // The answer may arrive in pieces, so nothing is parsed before the blank line that ends the
      // head is there.
      if (headEnd < 0) continue;
      const qsizetype at = received.indexOf("Content-Length: ");
      // 16 is the length of "Content-Length: ", so the number runs from there to the end of the
      // line.
      const qsizetype length = received.mid(at + 16, received.indexOf("\r\n", at) - at - 16).toLongLong();
      // The 4 is the blank line's "\r\n\r\n": with the head ending at 80 and a length of 20, the
      // answer is whole at 104 bytes.
      if (received.size() >= headEnd + 4 + length) end = headEnd + 4 + length;
    }
    // A failed request is only printed; the run goes on and its time is counted like the others.
    if (!received.startsWith("HTTP/1.1 200")) std::fprintf(stderr, "%s %s: %s\n", method.c_str(), path.c_str(), received.constData());
    return received.mid(received.indexOf("\r\n\r\n") + 4).toStdString();
  }

  std::string made(const std::string& path, const nlohmann::json& body, const char* kind) {
    return nlohmann::json::parse(request("POST", path, body))[kind]["id"].get<std::string>();
  }

  // Declared first and so destroyed last, after the members that work with it.
  StateContainer container;
  std::unique_ptr<QWidget> window;
  // Owned by the window, its Qt parent, and gone with it.
  BrainstormCanvas* page = nullptr;
  std::unique_ptr<LocalApiServer> server;
  QTcpSocket socket;
  std::string boardId;
  std::string columnId;
  std::string pendingId;  // made before a timed step that needs it

 private:
  void seed(int count) {
    // Takes order 0, ahead of the others, which start at 1.
    brainstormsBox().put(Brainstorm({.id = "b", .name = "Shown", .description = std::nullopt, .colorIndex = 0,
                                     .createdAt = kCreated, .folderId = std::nullopt, .order = 0, .spaceId = "personal"}));
    // Made through the notifier, unlike the records below, which go straight into their boxes: the
    // cards need the id of the board and of its first column.
    const std::optional<Board> board = container.notifier(boardsProvider).createBoard("Bench", std::nullopt);
    boardId = board->id();
    columnId = board->columns().front().id();
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      // Lays the nodes out 70 to a row: number 75 stands at x = 5 · 180 = 900, y = 1 · 90 = 90.
      nodesBox().put(MindMapNode({.id = "n" + n, .label = "Idea " + n, .colorIndex = i % 12, .size = "medium",
                                  .parentId = std::nullopt, .x = (i % 70) * 180.0, .y = (i / 70) * 90.0,
                                  .mindmapId = "b", .shape = "rounded", .imagePath = std::nullopt, .width = 140,
                                  .height = 60, .connectedTo = {}, .description = std::nullopt, .strokeWidth = 2}));
      tasksBox().put(Task({.id = "t" + n, .title = "Card " + n, .description = std::nullopt, .boardId = boardId,
                           .columnId = columnId, .priority = "medium", .deadline = std::nullopt, .createdAt = kCreated,
                           .tags = {}, .subtasks = {}, .order = i + 1}));
      brainstormsBox().put(Brainstorm({.id = "s" + n, .name = "Brainstorm " + n, .description = std::nullopt,
                                       .colorIndex = 0, .createdAt = kCreated, .folderId = std::nullopt,
                                       .order = i + 1.0, .spaceId = "personal"}));
      foldersBox().put(Folder({.id = "f" + n, .name = "Folder " + n, .colorIndex = 0, .createdAt = kCreated,
                               .parentFolderId = std::nullopt, .spaceId = "personal", .area = "brainstorm"}));
    }
  }
};

using Step = std::function<void(ApiFixture&, std::int64_t)>;
using Prepare = std::function<void(ApiFixture&, std::int64_t)>;

// Times the step alone; `prepare` makes what the step needs (a node to delete) outside the time.
void timeRequests(benchmark::State& run, const std::string& name, int count, const Step& step,
                  const Prepare& prepare = nullptr) {
  // Built anew for each run and before the clock starts, so the records written by one kind of
  // request do not slow down the next.
  ApiFixture fixture(count);
  double total = 0;
  std::int64_t done = 0;
  for (auto _ : run) {
    // `done` is the running number of the request, from 0; prepare and step get the same one, so
    // they can work on the same record.
    if (prepare) prepare(fixture, done);
    const auto start = std::chrono::steady_clock::now();
    step(fixture, done);
    ApiFixture::settle();  // the page follows the change
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The benchmarks are registered with manual time, so this value is what the library reports
    // and the preparation stays out of it.
    run.SetIterationTime(elapsed);
    total += elapsed;
    ++done;
  }
  // 20 requests in 0.5 s give a mean of 0.025 s here and 40 requests per second in the counter.
  seconds[name + "/" + std::to_string(count)] = total / static_cast<double>(done);
  run.counters["requests/s"] = static_cast<double>(done) / total;
}

// One kind of request. The name is also the key in `seconds`, with the count added, and its
// "read/" prefix decides the number of iterations in main().
struct Kind {
  const char* name;
  Step step;
  Prepare prepare = nullptr;
};

// Both main() and printSummary() call this, so the table has its rows in the order of the runs.
// Most writes put the running number in the body so that one request differs from the one before.
std::vector<Kind> kinds() {
  return {
      {"read/nodes", [](ApiFixture& f, std::int64_t) { f.request("GET", "/brainstorms/b/nodes"); }},
      {"read/brainstorms", [](ApiFixture& f, std::int64_t) { f.request("GET", "/brainstorms"); }},
      {"read/boards", [](ApiFixture& f, std::int64_t) { f.request("GET", "/boards"); }},
      {"read/folders", [](ApiFixture& f, std::int64_t) { f.request("GET", "/folders"); }},
      {"write/node create",
       [](ApiFixture& f, std::int64_t i) { f.request("POST", "/brainstorms/b/nodes", {{"label", "new"}, {"x", i}}); }},
      {"write/node patch",
       [](ApiFixture& f, std::int64_t i) { f.request("PATCH", "/nodes/n1", {{"x", static_cast<double>(i % 50)}}); }},
      {"write/node connect",
       [](ApiFixture& f, std::int64_t i) {
         // The + 1 keeps n0 from being joined to itself: request 0 goes to n1, request 4 to n5.
         f.request("POST", "/nodes/n0/connect", {{"toId", "n" + std::to_string(i % 100 + 1)}, {"toSide", std::to_string(i)}});
       }},
      {"write/node delete", [](ApiFixture& f, std::int64_t) { f.request("DELETE", "/nodes/" + f.pendingId); },
       [](ApiFixture& f, std::int64_t i) {
         // Added through the notifier and not the API, at y = −200, above the seeded rows that
         // begin at 0.
         f.pendingId = f.container.notifier(nodesProvider).addNode(0, "gone", "b", i % 40 * 20.0, -200).id();
         // The page takes in the new node now, so that work does not fall into the timed deletion.
         ApiFixture::settle();
       }},
      {"write/card create",
       [](ApiFixture& f, std::int64_t i) {
         // The card brings a checklist with an item and a comment, so the request covers more than
         // a bare title.
         f.request("POST", "/boards/" + f.boardId + "/tasks",
                   {{"title", "New " + std::to_string(i)},
                    {"columnId", f.columnId},
                    {"checklists", {{{"title", "List"}, {"items", {{{"title", "Step"}}}}}}},
                    {"comments", {{{"text", "note"}}}}});
       }},
      {"write/folder create", [](ApiFixture& f, std::int64_t i) { f.request("POST", "/folders", {{"name", "F" + std::to_string(i)}}); }},
      {"write/brainstorm create",
       [](ApiFixture& f, std::int64_t i) { f.request("POST", "/brainstorms", {{"name", "B" + std::to_string(i)}}); }},
      {"write/brainstorm move",
       [](ApiFixture& f, std::int64_t i) {
         // Alternates between f0 and f1, so every request after the first finds the brainstorm in
         // the other folder and really moves it.
         f.request("PATCH", "/brainstorms/s1/folder", {{"folderId", "f" + std::to_string(i % 2)}});
       }},
      {"write/event create",
       [](ApiFixture& f, std::int64_t i) {
         f.request("POST", "/events", {{"title", "E" + std::to_string(i)}, {"date", "2026-03-01T10:00:00"}});
       }},
      {"write/label create",
       [](ApiFixture& f, std::int64_t i) {
         f.request("POST", "/labels", {{"name", "L" + std::to_string(i)}, {"boardId", f.boardId}});
       }},
  };
}

void printSummary() {
  std::printf("\nRequests per second over one kept connection (the brainstorm page open):\n");
  std::printf("  %-26s %12s %12s %8s\n", "", "100", "5,000", "ratio");
  for (const Kind& kind : kinds()) {
    // A kind that was filtered out on the command line has no entry; the lookup then gives 0, and
    // the row prints zeros instead of dividing by it.
    const double small = seconds[std::string(kind.name) + "/100"];
    const double large = seconds[std::string(kind.name) + "/5000"];
    // The ratio compares times, not rates: 2 ms and 6 ms print as 500.0, 166.7 and 3.00, so a
    // value near 1 means that the number of records hardly matters.
    std::printf("  %-26s %12.1f %12.1f %8.2f\n", kind.name, small > 0 ? 1 / small : 0.0, large > 0 ? 1 / large : 0.0,
                small > 0 ? large / small : 0.0);
  }
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
  using namespace velmora::bench;
  // Qt reads this when the application object is made, so it has to be set before; a platform
  // chosen by the caller is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  for (const Kind& kind : kinds()) {
    for (const int count : kCounts) {
      const bool read = std::string(kind.name).starts_with("read/");
      // Registering only stores the function. It runs after these loops have ended, so kind and
      // count are captured as copies. Writes get fewer iterations than reads at the small count,
      // and the large count gets 5 for both.
      benchmark::RegisterBenchmark((std::string(kind.name) + "/" + std::to_string(count)).c_str(),
                                   [kind, count](benchmark::State& run) {
                                     timeRequests(run, kind.name, count, kind.step, kind.prepare);
                                   })
          ->UseManualTime()
          ->Iterations(count > 1000 ? 5 : (read ? 50 : 20))
          ->Unit(benchmark::kMillisecond);
    }
  }
  // Comes after QApplication, which has by then taken its own options out of the arguments.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Reads only `seconds`, so it can follow the library's shutdown and stands below its report.
  printSummary();
  return 0;
}
