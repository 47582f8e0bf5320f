// A bounded soak of the real program: a local tool changes brainstorms, nodes, boards and cards
// through the local API while the window shows the brainstorm or the board being changed, and
// the program is ended now by a kill, now by closing its window, and started again. The program
// must never end by itself, and every write it answered must be in its files afterwards.
//
// Run by scripts/ci-stages/soak, not by CTest. VELMORA_SOAK_SECONDS sets the time of the
// requests (60 by default); VELMORA_SOAK_MEMORY_REQUESTS instead sends that many requests of a
// mix that keeps the live records bounded to one process and prints its resident memory every
// 10,000. VELMORA_SOAK_STARTS runs that many short starts under changes from the first second.

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "tests/api/api_client.h"
#include "tests/journeys/journey.h"
#include "tests/runner/polling.h"

namespace velmora::testing {
namespace {

constexpr quint16 kApiPort = 8788;
constexpr int kShownNodes = 200;
const char* const kMap = "soak-map";

int envNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

long residentKilobytes(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

// What the files must hold for the writes the program answered.
struct Expected {
  std::map<std::string, std::string> nodeLabels;  // node id → label
  std::set<std::string> deletedNodes;
  std::set<std::string> brainstorms;
  std::set<std::string> deletedBrainstorms;
  std::set<std::string> tasks;  // task ids
};

class SoakJourney : public Journey {
 protected:
  // The port is fixed: another program holding it leaves the soak nothing to drive.
  static bool apiPortFree() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, kApiPort);
  }

  // A signed-up profile with the local API on, a brainstorm of kShownNodes nodes selected and
  // a board of three columns.
  void prepareProfile() {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(signUp());
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    ASSERT_NO_FATAL_FAILURE(openStoredProfile());
    uiStateBox()->putValue(store::Key(kHttpApiEnabledKey), store::Value(true));
    putShownBrainstorm();
    closeStoredProfile();
  }

  // The selected brainstorm with its kShownNodes nodes as they were first made, each linked to
  // its right neighbour (the boxes must be open).
  void putShownBrainstorm() {
    uiStateBox()->putValue(store::Key(kSelectedBrainstormIdKey), store::Value(std::string(kMap)));
    brainstormsBox().put(Brainstorm({.id = kMap, .name = "Soak map", .description = std::nullopt, .colorIndex = 1,
                                     .createdAt = DateTime::now(), .folderId = std::nullopt, .order = 0,
                                     .spaceId = std::string("personal")}));
    for (int i = 0; i < kShownNodes; ++i) {
      const std::string id = "soak-n" + std::to_string(i);
      std::vector<std::string> links;
      if (i % 20 != 19) links.push_back("soak-n" + std::to_string(i + 1) + ":right:left");
      nodesBox().put(MindMapNode({.id = id, .label = "node " + std::to_string(i), .colorIndex = i % 8,
                                  .size = "medium", .parentId = std::nullopt, .x = (i % 20) * 170.0,
                                  .y = (i / 20) * 90.0, .mindmapId = kMap, .shape = "rounded",
                                  .imagePath = std::nullopt, .width = 140, .height = 60, .connectedTo = {},
                                  .description = std::nullopt, .strokeWidth = 2, .connections = links}));
      expected.nodeLabels[id] = "node " + std::to_string(i);
    }
  }

  // The board is made through the API once, so its columns have the ids the API answers.
  void makeBoard(ApiClient& api) {
    const ApiAnswer board = api.post("/boards", {{"name", "Soak board"}, {"columns", {"todo", "doing", "done"}}});
    ASSERT_EQ(board.status, 200) << board.text();
    const nlohmann::ordered_json answer = board.json();
    boardId = answer["board"]["id"].get<std::string>();
    for (const auto& column : answer["board"]["columns"]) columnIds.push_back(column["id"].get<std::string>());
  }

  // The boards area of the sidebar, its search narrowed to the board, and the board opened.
  void showBoard() {
    click("Boards");
    click("Search files");
    type("Soak");
    click("Soak board");
    settle();
  }

  bool apiAnswers(ApiClient& api) {
    return waitFor([&] { return api.get("/health").status == 200; });
  }

  // One request of the mix a tool sends; the expectation follows only what was answered. A
  // bounded mix keeps the records about as many as at the start: what it makes it deletes again,
  // and links go only where they are already.
  void sendOne(ApiClient& api, int n) {
    const std::string node = "soak-n" + std::to_string(random() % kShownNodes);
    const bool gone = expected.deletedNodes.contains(node);
    switch (n % 10) {
      case 0:
      case 1:
      case 2: {
        const std::string label = "label " + std::to_string(n);
        const ApiAnswer answer = api.patch(QString::fromStdString("/nodes/" + node),
                                           {{"label", label}, {"x", static_cast<int>(random() % 3000)},
                                            {"width", 80 + static_cast<int>(random() % 200)},
                                            {"height", 40 + static_cast<int>(random() % 120)}});
        if (answer.status == 200) expected.nodeLabels[node] = label;
        EXPECT_EQ(answer.status, gone ? 404 : 200) << node;
        break;
      }
      case 3: {
        const ApiAnswer answer = api.post(QString::fromStdString(std::string("/brainstorms/") + kMap + "/nodes"),
                                          {{"label", "made " + std::to_string(n)}, {"x", n % 2000}, {"y", 900}});
        ASSERT_EQ(answer.status, 200);
        created.push_back(answer.json()["node"]["id"].get<std::string>());
        expected.nodeLabels[created.back()] = "made " + std::to_string(n);
        break;
      }
      case 4: {
        // Nodes of the shown map go, the made ones and now and then an original one.
        std::string id = node;
        if (bounded && created.empty()) break;
        if (!created.empty() && (bounded || n % 3 != 0)) {
          id = created.back();
          created.pop_back();
        }
        ASSERT_EQ(api.remove(QString::fromStdString("/nodes/" + id)).status, 200);
        expected.nodeLabels.erase(id);
        expected.deletedNodes.insert(id);
        break;
      }
      case 5: {
        const std::string to = bounded ? "soak-n" + std::to_string((std::stoi(node.substr(6)) + 1) % kShownNodes)
                                       : "soak-n" + std::to_string(random() % kShownNodes);
        EXPECT_EQ(api.post(QString::fromStdString("/nodes/" + node + "/connect"), {{"toId", to}}).status,
                  gone ? 404 : 200);
        break;
      }
      case 6: {
        if (bounded && cardsOnBoard == 200) {
          // The board goes with its cards, and a new one takes its place.
          ASSERT_EQ(api.remove(QString::fromStdString("/boards/" + boardId)).status, 200);
          for (const std::string& id : cardsOfBoard) expected.tasks.erase(id);
          cardsOfBoard.clear();
          cardsOnBoard = 0;
          columnIds.clear();
          ASSERT_NO_FATAL_FAILURE(makeBoard(api));
        }
        const ApiAnswer answer = api.post(QString::fromStdString("/boards/" + boardId + "/tasks"),
                                          {{"title", "card " + std::to_string(n)},
                                           {"columnId", columnIds[random() % columnIds.size()]}});
        ASSERT_EQ(answer.status, 200) << answer.text();
        expected.tasks.insert(answer.json()["task"]["id"].get<std::string>());
        cardsOfBoard.push_back(answer.json()["task"]["id"].get<std::string>());
        ++cardsOnBoard;
        break;
      }
      case 7: {
        // A brainstorm made, filled a little, copied and both deleted again.
        const ApiAnswer made = api.post("/brainstorms", {{"name", "short " + std::to_string(n)}});
        ASSERT_EQ(made.status, 200);
        const std::string id = made.json()["brainstorm"]["id"].get<std::string>();
        ASSERT_EQ(api.post(QString::fromStdString("/brainstorms/" + id + "/nodes"), {{"label", "x"}}).status, 200);
        const ApiAnswer copy = api.post(QString::fromStdString("/brainstorms/" + id + "/duplicate"), {});
        ASSERT_EQ(copy.status, 200);
        const std::string copyId = copy.json()["brainstorm"]["id"].get<std::string>();
        ASSERT_EQ(api.remove(QString::fromStdString("/brainstorms/" + copyId)).status, 200);
        expected.deletedBrainstorms.insert(copyId);
        if (bounded || n % 20 == 7) {
          ASSERT_EQ(api.remove(QString::fromStdString("/brainstorms/" + id)).status, 200);
          expected.deletedBrainstorms.insert(id);
        } else {
          expected.brainstorms.insert(id);
        }
        break;
      }
      default:
        EXPECT_EQ(api.get(QString::fromStdString(std::string("/brainstorms/") + kMap + "/nodes")).status, 200);
        break;
    }
  }

  // The files hold every answered write and nothing answered as deleted.
  void expectFilesHoldTheAnsweredWrites() {
    ASSERT_NO_FATAL_FAILURE(openStoredProfile());
    std::size_t missing = 0;
    for (const auto& [id, label] : expected.nodeLabels) {
      const std::optional<MindMapNode> node = nodesBox().get(id);
      if (!node || node->label() != label) ++missing;
      EXPECT_TRUE(node.has_value()) << id;
      if (node) {
        EXPECT_EQ(node->label(), label) << id;
      }
      if (missing > 5) break;
    }
    for (const std::string& id : expected.deletedNodes) EXPECT_FALSE(nodesBox().get(id).has_value()) << id;
    for (const std::string& id : expected.brainstorms) EXPECT_TRUE(brainstormsBox().get(id).has_value()) << id;
    for (const std::string& id : expected.deletedBrainstorms) EXPECT_FALSE(brainstormsBox().get(id).has_value()) << id;
    for (const std::string& id : expected.tasks) EXPECT_TRUE(tasksBox().get(id).has_value()) << id;
    closeStoredProfile();
  }

  void expectNoCrashInLog() {
    const std::string text = log();
    // The program's handler of fatal signals writes this line before it ends.
    EXPECT_EQ(text.find("Programm abgestuerzt"), std::string::npos)
        << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
  }

  std::uint32_t random() { return static_cast<std::uint32_t>(generator()); }

  Expected expected;
  std::vector<std::string> created;
  std::string boardId;
  std::vector<std::string> columnIds;
  bool bounded = false;
  int cardsOnBoard = 0;
  std::vector<std::string> cardsOfBoard;
  std::mt19937 generator{84};
};

TEST_F(SoakJourney, ThroughRestartsTheProgramAnswersAToolAndKeepsEveryAnsweredWrite) {
  if (!apiPortFree()) {
    FAIL() << "soak: 127.0.0.1:" << kApiPort << " is held by another program; the local API cannot bind it";
  }
  ASSERT_NO_FATAL_FAILURE(prepareProfile());
  ApiClient api(kApiPort);
  const int memoryRequests = envNumber("VELMORA_SOAK_MEMORY_REQUESTS", 0);
  // Memory is measured over a bounded set of live records, so that growth is the program's own.
  bounded = memoryRequests > 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(envNumber("VELMORA_SOAK_SECONDS", 60));
  int sent = 0;
  for (int run = 0; memoryRequests > 0 ? run == 0 : std::chrono::steady_clock::now() < end; ++run) {
    ASSERT_TRUE(apiPortFree()) << "soak: 127.0.0.1:" << kApiPort << " was taken by another program between runs";
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(apiAnswers(api)) << "soak: the program's local API did not answer on 127.0.0.1:" << kApiPort
                                 << "\n" << log();
    if (boardId.empty()) {
      ASSERT_NO_FATAL_FAILURE(makeBoard(api));
    }
    // Every other run shows the board; the others the brainstorm being changed.
    if (run % 2 == 1) showBoard();
    // A burst from the first moment of the run, ended in its middle by a kill or a close.
    const int burst = memoryRequests > 0 ? memoryRequests : 150 + static_cast<int>(random() % 250);
    for (int i = 0; i < burst && (memoryRequests > 0 || std::chrono::steady_clock::now() < end); ++i, ++sent) {
      ASSERT_NO_FATAL_FAILURE(sendOne(api, sent));
      if (memoryRequests > 0 && (i + 1) % 10000 == 0) {
        std::printf("soak: resident memory after %d requests: %ld kB\n", i + 1, residentKilobytes(programPid()));
        std::fflush(stdout);
      }
      ASSERT_TRUE(programRunning()) << "the program ended by itself after " << sent << " requests\n" << log();
    }
    if (run % 3 == 2) {
      ASSERT_NO_FATAL_FAILURE(killProgram());
    } else {
      ASSERT_NO_FATAL_FAILURE(closeWindow());
    }
  }
  std::printf("soak: %d requests answered\n", sent);
  expectNoCrashInLog();
  expectFilesHoldTheAnsweredWrites();
}

// The first second after a start, when the canvas builds and paints its first frames while the
// list holders reload: the program is started VELMORA_SOAK_STARTS times (none unless it is set) on
// the shown brainstorm of kShownNodes nodes, and from the moment its API answers the tool changes,
// links and deletes those nodes, adds to, moves, copies and at times deletes the brainstorm, until
// it ends the program by a kill or a close somewhere in the first few seconds.
TEST_F(SoakJourney, StartedAgainAndAgainUnderChangesFromItsFirstSecondTheProgramNeverCrashes) {
  const int starts = envNumber("VELMORA_SOAK_STARTS", 0);
  if (starts == 0) GTEST_SKIP() << "VELMORA_SOAK_STARTS is not set";
  if (!apiPortFree()) {
    FAIL() << "soak: 127.0.0.1:" << kApiPort << " is held by another program; the local API cannot bind it";
  }
  ASSERT_NO_FATAL_FAILURE(prepareProfile());
  ApiClient api(kApiPort);
  int sent = 0;
  int brainstormDeletes = 0;
  for (int run = 0; run < starts; ++run) {
    if (run > 0) {
      ASSERT_NO_FATAL_FAILURE(openStoredProfile());
      // The copies and the nodes made last time go, so every start loads about the same.
      for (const MindMapNode& node : nodesBox().values()) {
        if (!node.id().starts_with("soak-n")) nodesBox().remove(node.id());
      }
      for (const Brainstorm& brainstorm : brainstormsBox().values()) {
        if (brainstorm.id() != kMap) brainstormsBox().remove(brainstorm.id());
      }
      putShownBrainstorm();
      closeStoredProfile();
    }
    ASSERT_TRUE(apiPortFree()) << "soak: 127.0.0.1:" << kApiPort << " was taken by another program between runs";
    ASSERT_NO_FATAL_FAILURE(launchProgram());
    ASSERT_TRUE(waitFor([&] { return !programRunning() || api.get("/health").status == 200; }));
    ASSERT_TRUE(programRunning()) << "start " << run << ": the program ended before its API answered\n" << log();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400 + random() % 2600);
    // Half of the starts lose the shown brainstorm, at a random moment of the burst.
    const int deleteAt = run % 2 == 0 ? static_cast<int>(random() % 40) : -1;
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i, ++sent) {
      const std::string node = "soak-n" + std::to_string(random() % kShownNodes);
      const QString map = QString::fromUtf8(kMap);
      int status = 0;
      if (i == deleteAt) {
        status = api.remove("/brainstorms/" + map).status;
        ++brainstormDeletes;
      } else {
        switch (random() % 8) {
          case 0:
          case 1:
          case 2:
            status = api.patch(QString::fromStdString("/nodes/" + node),
                               {{"label", "label " + std::to_string(i)}, {"x", static_cast<int>(random() % 3000)},
                                {"width", 40 + static_cast<int>(random() % 300)},
                                {"height", 30 + static_cast<int>(random() % 200)}})
                         .status;
            break;
          case 3:
          case 4:
            status = api.remove(QString::fromStdString("/nodes/" + node)).status;
            break;
          case 5:
            status = api.post(QString::fromStdString("/nodes/" + node + "/connect"),
                              {{"toId", "soak-n" + std::to_string(random() % kShownNodes)}})
                         .status;
            break;
          case 6:
            status = api.post("/brainstorms/" + map + "/nodes", {{"label", "made " + std::to_string(i)}, {"x", i % 900}})
                         .status;
            break;
          default:
            status = random() % 2 == 0 ? api.patch("/brainstorms/" + map + "/folder", {{"folderId", nullptr}}).status
                                       : api.post("/brainstorms/" + map + "/duplicate", {}).status;
            break;
        }
      }
      // A deleted node or brainstorm is "not found"; no request goes unanswered.
      ASSERT_TRUE(status == 200 || status == 404) << "start " << run << ", request " << i << ": " << status << "\n"
                                                  << log();
      ASSERT_TRUE(programRunning()) << "start " << run << ": the program ended by itself after request " << i
                                    << "\n" << log();
    }
    if (run % 2 == 1) {
      ASSERT_NO_FATAL_FAILURE(killProgram());
    } else {
      ASSERT_NO_FATAL_FAILURE(closeWindow()) << "start " << run;
    }
  }
  std::printf("soak: %d starts, %d requests, %d deletes of the shown brainstorm\n", starts, sent, brainstormDeletes);
  expectNoCrashInLog();
}

}  // namespace
}  // namespace velmora::testing
