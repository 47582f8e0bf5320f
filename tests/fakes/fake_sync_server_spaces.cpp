// The space routes of the fake sync server: pull, push and watch over FakeRemoteSpace.
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "tests/fakes/fake_sync_server.h"

namespace velmora::testing {

namespace {

// A missing or non-numeric "since" reads as 0, because toLongLong gives 0 when it cannot convert.
std::int64_t sinceOfQuery(const std::string& query) {
  return QUrlQuery(QString::fromStdString(query)).queryItemValue("since").toLongLong();
}

FakeSyncServer::Route jsonRoute(const nlohmann::ordered_json& body) { return {.status = 200, .body = body.dump()}; }

}  // namespace

FakeRemoteSpace& FakeSyncServer::space(const std::string& remoteId) {
  // The reference is to the map's own slot, null at first use, so filling it below stores the
  // space. Later insertions move neither the slot nor the space, so references handed out stay
  // valid.
  std::unique_ptr<FakeRemoteSpace>& space = spaces_[remoteId];
  if (!space) {
    space = std::make_unique<FakeRemoteSpace>(remoteId);
    space->onChange = [this, remoteId] { answerWaitingWatches(remoteId); };
    // The map sorts by id; this list keeps the order of creation, which the "spaces" answer
    // follows.
    spaceOrder_.push_back(remoteId);
  }
  return *space;
}

FakeSyncServer::SpaceRouteFaults& FakeSyncServer::spaceFaults(const std::string& route) { return spaceFaults_[route]; }

// Returns false to leave the request to the other routes, and true once it is taken, even if it is
// then dropped or held. "/sync/spaces/team-1/pull" gives the route "pull" and the id "team-1".
bool FakeSyncServer::takeSpaceRequest(const Request& request, QTcpSocket* socket) {
  SpaceRequest taken{QPointer<QTcpSocket>(socket), "", "", request};
  const std::string prefix = "/sync/spaces/";
  if (request.rawPath == "/sync/spaces" && request.method == "GET") {
    taken.route = "spaces";
  } else if (request.rawPath.rfind(prefix, 0) == 0) {
    // Split while still percent-encoded, so an encoded slash stays inside the id: "a%2Fb/pull"
    // splits at index 5 and the id decodes to "a/b".
    const std::string rest = request.rawPath.substr(prefix.size());
    const std::size_t slash = rest.find('/');
    // Exactly one slash is allowed, so "/sync/spaces/join" is not taken here.
    if (slash == std::string::npos || rest.find('/', slash + 1) != std::string::npos) return false;
    const std::string action = rest.substr(slash + 1);
    const bool known = (action == "pull" && request.method == "GET") || (action == "push" && request.method == "POST") ||
                       (action == "watch" && request.method == "GET");
    if (!known) return false;
    taken.route = action;
    taken.remoteId = QUrl::fromPercentEncoding(QByteArray::fromStdString(rest.substr(0, slash))).toStdString();
  } else {
    return false;
  }

  // Drop wins over held, and held over delay; a released request is therefore answered without the
  // delay. The status fault is left to answerSpaceRequest.
  const SpaceRouteFaults faults = spaceFaults_[taken.route];
  if (faults.drop) {
    socket->abort();
  } else if (faults.held) {
    heldSpaceRequests_.push_back(std::move(taken));
  } else if (faults.delay.count() > 0) {
    QTimer::singleShot(faults.delay, this, [this, taken] { answerSpaceRequest(taken); });
  } else {
    answerSpaceRequest(taken);
  }
  return true;
}

// The list is emptied first, so each request is released once. A released watch with nothing new
// is not answered yet but joins the waiting watches.
void FakeSyncServer::releaseHeldSpaceRequests(bool newestFirst) {
  std::vector<SpaceRequest> held;
  held.swap(heldSpaceRequests_);
  if (newestFirst) std::reverse(held.begin(), held.end());
  for (const SpaceRequest& request : held) answerSpaceRequest(request);
}

void FakeSyncServer::answerSpaceRequest(const SpaceRequest& request) {
  if (!request.socket) return;
  // Read again at answer time, so a status set or cleared while the request was held or delayed
  // still counts. The socket may have gone in that time too, hence the check above.
  const SpaceRouteFaults faults = spaceFaults_[request.route];
  if (faults.status != 0) {
    respond(request.socket, {.status = faults.status, .body = R"({"error":"Server error"})"});
    return;
  }
  if (request.route == "spaces") {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::string& remoteId : spaceOrder_) {
      nlohmann::ordered_json info = spaces_[remoteId]->info;
      info["id"] = remoteId;
      list.push_back(std::move(info));
    }
    respond(request.socket, jsonRoute({{"spaces", std::move(list)}}));
    return;
  }

  // An unknown id makes an empty space here, which the "spaces" route lists from then on.
  FakeRemoteSpace& remote = space(request.remoteId);
  if (request.route == "pull") {
    respond(request.socket, jsonRoute(remote.batchSince(sinceOfQuery(request.request.query))));
  } else if (request.route == "push") {
    // With exceptions off, malformed JSON parses to a discarded value, which is no object and so
    // gets the 400 as well.
    const auto body = nlohmann::ordered_json::parse(request.request.body, nullptr, false);
    if (!body.is_object()) {
      respond(request.socket, {.status = 400, .body = R"({"error":"Bad push"})"});
      return;
    }
    const std::int64_t since = body.value("since", std::int64_t{0});
    // Answered before the watches that the push wakes, as a server would.
    remote.onChange = nullptr;
    const int number = remote.acceptPush(body);
    remote.onChange = [this, id = request.remoteId] { answerWaitingWatches(id); };
    respond(request.socket, jsonRoute(remote.batchSince(since, echoPushes ? 0 : number)));
    // The push ran with onChange unset, so the waiting watches have to be woken here; otherwise
    // they would wait for the next change or the end of watchHold.
    answerWaitingWatches(request.remoteId);
  } else {
    const std::int64_t since = sinceOfQuery(request.request.query);
    if (remote.hasChangesSince(since)) {
      respond(request.socket, jsonRoute(remote.batchSince(since)));
      return;
    }
    // The timer finds its watch by number because positions shift as others are erased: once watch
    // 1 is answered, watch 2 sits at index 0. A timer whose watch is already answered finds
    // nothing and stops.
    const int number = ++watchesHeld_;
    waitingWatches_.push_back({number, request.socket, request.remoteId, since});
    QTimer::singleShot(watchHold, this, [this, number] {
      const auto found = std::find_if(waitingWatches_.begin(), waitingWatches_.end(),
                                      [number](const WaitingWatch& watch) { return watch.number == number; });
      if (found == waitingWatches_.end()) return;
      // Copied before erase, which invalidates the iterator.
      const WaitingWatch watch = *found;
      waitingWatches_.erase(found);
      if (watch.socket) {
        respond(watch.socket, jsonRoute({{"changes", nlohmann::ordered_json::object()},
                                         {"version", space(watch.remoteId).version()}}));
      }
    });
  }
}

// Watches leave the list before they are answered, so their timers cannot answer them a second
// time. Those of other spaces, or already up to date, stay; one whose client has gone is removed
// without an answer.
void FakeSyncServer::answerWaitingWatches(const std::string& remoteId) {
  std::vector<WaitingWatch> answered;
  std::erase_if(waitingWatches_, [&](const WaitingWatch& watch) {
    if (watch.remoteId != remoteId || !space(remoteId).hasChangesSince(watch.since)) return false;
    answered.push_back(watch);
    return true;
  });
  for (const WaitingWatch& watch : answered) {
    if (watch.socket) respond(watch.socket, jsonRoute(space(remoteId).batchSince(watch.since)));
  }
}

}  // namespace velmora::testing
