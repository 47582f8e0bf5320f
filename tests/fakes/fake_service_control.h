#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora::testing {

class FakeSyncServer;

// Lets a script play the server's side of other members while the real program runs against the
// stand-alone fake service, for checks of live collaboration by hand: one command a line, read
// from a local socket at the given path.
//   space <remote id> <info JSON>                 the space as GET /sync/spaces lists it
//   upsert <remote id> <entity> <record JSON>     another member stores a record there; the
//       newest live connection is told the space changed
//   flood <count> <milliseconds>                  that many presence messages, spread evenly over
//       the time, to the newest live connection; each lists three peers (userId "peer-1" to
//       "peer-3") in the space and on the document of that connection's last presence, each on
//       another card of that board and with its pointer elsewhere than in the message before
//   drag <card id> <x0> <y0> <x1> <y1> <steps> <milliseconds>
//       another member ("peer-1", client 9001) drags that card on the document of the newest
//       connection's last presence: a presence listing it alone, then that many cursor messages on a
//       straight line from (x0, y0) to (x1, y1) in the document's coordinates, spread evenly
//       over the time, and a presence with the drag ended; to check the floating copy of a card
//       another member drags
// Each command answers one line: "ok", "flood sent <n> in <ms> ms" once a flood ends, "drag sent
// <n> in <ms> ms" once a drag ends, or "error: ..." (also printed on the error stream).
class FakeServiceControl : public QObject {
  Q_OBJECT

 public:
  FakeServiceControl(FakeSyncServer& server, const QString& path);

 private:
  std::string run(const std::string& line, const std::function<void(const std::string&)>& later);
  std::string flood(int count, int milliseconds, const std::function<void(const std::string&)>& done);
  std::string drag(const std::string& cardId, double x0, double y0, double x1, double y1, int steps, int milliseconds,
                   const std::function<void(const std::string&)>& done);
  // Calls sendOne(0) to sendOne(count - 1) spread evenly over the time, while a live connection
  // is open, then finished with how many went out and the milliseconds it took.
  void paced(int count, int milliseconds, std::function<void(int)> sendOne, std::function<void(int, qint64)> finished);
  // The last presence of the newest live connection, which names a space.
  nlohmann::ordered_json newestPresence() const;

  FakeSyncServer& server_;
  QLocalServer local_;
};

}  // namespace velmora::testing
