#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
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
// Each command answers one line: "ok", "flood sent <n> in <ms> ms" once a flood ends, or
// "error: ..." (also printed on the error stream).
class FakeServiceControl : public QObject {
  Q_OBJECT

 public:
  FakeServiceControl(FakeSyncServer& server, const QString& path);

 private:
  std::string run(const std::string& line, const std::function<void(const std::string&)>& later);
  std::string flood(int count, int milliseconds, const std::function<void(const std::string&)>& done);

  FakeSyncServer& server_;
  QLocalServer local_;
};

}  // namespace velmora::testing
