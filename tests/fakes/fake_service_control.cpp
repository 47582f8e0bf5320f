/*
 * Turns text lines from a local socket into changes of the fake sync server and into live
 * messages. Each complete line goes through run, which either acts at once or starts a timed
 * series with paced; bad input is thrown as an exception and becomes an "error: " answer in the
 * socket handler. flood and drag return "ok" when the series starts and report its result through
 * the callback later, so their client reads two lines. Both need an open live connection that has
 * already sent a presence, because they copy the space and document from it.
 */
#include "tests/fakes/fake_service_control.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tests/fakes/fake_sync_server.h"

namespace velmora::testing {

namespace {

using Json = nlohmann::ordered_json;

Json parsedJson(const std::string& text) {
  // With exceptions turned off, unparsable text gives a discarded value, which is no object
  // either, so one check covers both cases.
  Json parsed = Json::parse(text, nullptr, false);
  if (!parsed.is_object()) throw std::runtime_error("no JSON object: " + text);
  return parsed;
}

}  // namespace

FakeServiceControl::FakeServiceControl(FakeSyncServer& server, const QString& path) : server_(server) {
  // A socket file left behind by a process that crashed would make listen fail on Unix.
  QLocalServer::removeServer(path);
  if (!local_.listen(path)) throw std::runtime_error("The fake service cannot listen at " + path.toStdString());
  connect(&local_, &QLocalServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = local_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // A flood or drag answers from a timer, long after this handler has returned. The client
        // may have disconnected and its socket been deleted by then, which the guarded pointer
        // shows.
        const QPointer<QLocalSocket> guarded(socket);
        const auto answer = [guarded](const std::string& text) {
          if (text.rfind("error", 0) == 0) std::fprintf(stderr, "%s\n", text.c_str());
          if (guarded) guarded->write(QByteArray::fromStdString(text + "\n"));
        };
        // Data arrives in arbitrary pieces: one signal may bring several lines, and an unfinished
        // line stays in the buffer until its end arrives.
        while (socket->canReadLine()) {
          const std::string line = socket->readLine().trimmed().toStdString();
          if (line.empty()) continue;
          try {
            answer(run(line, answer));
          } catch (const std::exception& error) {
            answer(std::string("error: ") + error.what());
          }
        }
      });
    }
  });
}

std::string FakeServiceControl::run(const std::string& line, const std::function<void(const std::string&)>& later) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  if (command == "space" || command == "upsert") {
    std::string remoteId;
    std::string entity;
    words >> remoteId;
    if (command == "upsert") words >> entity;
    std::string json;
    // The JSON is the whole rest of the line, so it may contain spaces but no line break.
    std::getline(words >> std::ws, json);
    if (remoteId.empty() || (command == "upsert" && entity.empty())) throw std::runtime_error("usage: " + command);
    if (command == "space") {
      server_.space(remoteId).info = parsedJson(json);
    } else {
      server_.space(remoteId).upsert(entity, parsedJson(json));
      // As the sync server tells the clients on the live connection.
      FakeLiveServer& live = server_.live();
      if (live.openConnectionCount() > 0) live.send({{"type", "changed"}, {"spaceId", remoteId}});
    }
    return "ok";
  }
  if (command == "flood") {
    int count = 0;
    int milliseconds = 0;
    words >> count >> milliseconds;
    // Missing or unreadable numbers leave 0 here, so this check catches them too.
    if (count <= 0 || milliseconds <= 0) throw std::runtime_error("usage: flood <count> <milliseconds>");
    return flood(count, milliseconds, later);
  }
  if (command == "drag") {
    std::string cardId;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int steps = 0;
    int milliseconds = 0;
    words >> cardId >> x0 >> y0 >> x1 >> y1 >> steps >> milliseconds;
    // Zero is a valid coordinate, so only the stream's state tells a missing number from a given
    // one.
    if (words.fail() || steps <= 0 || milliseconds <= 0) {
      throw std::runtime_error("usage: drag <card id> <x0> <y0> <x1> <y1> <steps> <milliseconds>");
    }
    return drag(cardId, x0, y0, x1, y1, steps, milliseconds, later);
  }
  throw std::runtime_error("unknown command: " + command);
}

nlohmann::ordered_json FakeServiceControl::newestPresence() const {
  const FakeLiveServer& live = server_.live();
  if (live.openConnectionCount() == 0) throw std::runtime_error("no open live connection");
  Json presence;
  // Frames are read in order and each match replaces the one before, which leaves the last
  // presence of the newest connection. If there was none, presence stays null and the check below
  // throws.
  for (const FakeLiveServer::Frame& frame : live.frames()) {
    const Json json = frame.json();
    if (frame.connection == live.connectionCount() && json.is_object() && json.value("type", "") == "presence") {
      presence = json;
    }
  }
  if (!presence.is_object() || !presence["spaceId"].is_string()) {
    throw std::runtime_error("the newest live connection named no space in its presence");
  }
  return presence;
}

std::string FakeServiceControl::flood(int count, int milliseconds, const std::function<void(const std::string&)>& done) {
  const Json presence = newestPresence();
  // The cards of that board as the space holds them: each message puts the peers on other cards
  // and moves their pointers, so none repeats the one before.
  std::vector<std::string> cards;
  const std::string remoteId = presence["spaceId"].get<std::string>();
  for (const std::string& id : server_.space(remoteId).ids("tasks")) {
    const std::optional<Json> task = server_.space(remoteId).record("tasks", id);
    if (task && task->value("boardId", Json()) == presence["docId"]) cards.push_back(id);
  }
  const auto message = [presence, cards](int n) {
    Json peers = Json::array();
    for (int peer = 1; peer <= 3; ++peer) {
      Json active = Json::array();
      // With four cards, message 0 puts peers 1 to 3 on cards 1, 2 and 3, and message 1 puts them
      // on 2, 3 and 0.
      if (!cards.empty()) active.push_back(cards[static_cast<std::size_t>(n + peer) % cards.size()]);
      // Peer 1 points at (250, 190) in message 0 and at (257, 193) in message 1.
      peers.push_back({{"clientId", 9000 + peer}, {"userId", "peer-" + std::to_string(peer)},
                       {"name", "Peer " + std::to_string(peer)}, {"area", presence.value("area", Json())},
                       {"docId", presence.value("docId", Json())}, {"activeItemIds", active}, {"activity", nullptr},
                       {"x", 100 + (n * 7 + peer * 150) % 800}, {"y", 100 + (n * 3 + peer * 90) % 400}});
    }
    return Json{{"type", "presence"}, {"spaceId", presence["spaceId"]}, {"peers", peers}}.dump();
  };

  paced(count, milliseconds, [this, message](int n) { server_.live().sendText(message(n)); },
        [done](int sent, qint64 elapsed) {
          done("flood sent " + std::to_string(sent) + " in " + std::to_string(elapsed) + " ms");
        });
  return "ok";
}

// Returns at once and sends from a timer. The counter and the clock are shared pointers because
// they must outlive this call and the callback changes the count. finished runs once, either after
// the last message or when no live connection is open any more, and then with a smaller count.
void FakeServiceControl::paced(int count, int milliseconds, std::function<void(int)> sendOne,
                               std::function<void(int, qint64)> finished) {
  auto* timer = new QTimer(this);
  auto clock = std::make_shared<QElapsedTimer>();
  auto sent = std::make_shared<int>(0);
  clock->start();
  connect(timer, &QTimer::timeout, this, [this, timer, clock, sent, count, milliseconds, sendOne, finished] {
    // The number due follows from the elapsed time, not from the ticks, so a late tick catches up.
    // For 100 messages in 1000 ms, 25 are due after 250 ms.
    const qint64 due = std::min<qint64>(count, count * clock->elapsed() / milliseconds);
    const FakeLiveServer& live = server_.live();
    for (; *sent < due && live.openConnectionCount() > 0; ++*sent) sendOne(*sent);
    if (*sent < count && live.openConnectionCount() > 0) return;
    timer->stop();
    timer->deleteLater();
    finished(*sent, clock->elapsed());
  });
  timer->start(2);
}

// The start point goes out by itself before the timed series, so steps + 1 cursor messages are
// sent in all. From x 100 to 200 in 4 steps, the start is 100 and the series is 125, 150, 175 and
// 200; the reported count covers the series only.
std::string FakeServiceControl::drag(const std::string& cardId, double x0, double y0, double x1, double y1, int steps,
                                     int milliseconds, const std::function<void(const std::string&)>& done) {
  const Json presence = newestPresence();
  const Json spaceId = presence["spaceId"];
  // The shapes the program's own live connection sends, as the server passes them on.
  const auto peers = [presence, cardId](bool dragging) {
    Json active = dragging ? Json::array({cardId}) : Json::array();
    return Json{{"type", "presence"},
                {"spaceId", presence["spaceId"]},
                {"peers", Json::array({Json{{"clientId", 9001}, {"userId", "peer-1"}, {"name", "Peer 1"},
                                            {"area", presence.value("area", Json())},
                                            {"docId", presence.value("docId", Json())}, {"activeItemIds", active},
                                            {"activity", dragging ? Json("dragging") : Json(nullptr)}}})}};
  };
  const auto cursor = [spaceId, x0, y0, x1, y1, steps](int n) {
    const double at = static_cast<double>(n) / steps;
    return Json{{"type", "cursor"}, {"spaceId", spaceId}, {"clientId", 9001}, {"x", x0 + (x1 - x0) * at},
                {"y", y0 + (y1 - y0) * at},
                {"viewport", {{"x", 0}, {"y", 0}, {"w", 1200}, {"h", 800}, {"zoom", 1}}}};
  };
  FakeLiveServer& live = server_.live();
  live.send(peers(true));
  live.send(cursor(0));
  paced(steps, milliseconds, [this, cursor](int n) { server_.live().send(cursor(n + 1)); },
        [this, peers, done](int sent, qint64 elapsed) {
          // The series may have ended because the connection closed, and then nobody is left to
          // tell.
          if (server_.live().openConnectionCount() > 0) server_.live().send(peers(false));
          done("drag sent " + std::to_string(sent) + " in " + std::to_string(elapsed) + " ms");
        });
  return "ok";
}

}  // namespace velmora::testing
