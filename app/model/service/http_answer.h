#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class QNetworkReply;

namespace velmora {

// What came back for one HTTP request: the status and body when an answer arrived in time,
// else why not.
struct HttpAnswer {
  bool reached = false;
  bool tooLarge = false;  // aborted: the body grew beyond its cap
  bool timedOut = false;  // aborted: the deadline passed first
  std::string failure;    // why it was not reached
  int status = 0;
  QByteArray body;
  QByteArray contentType;
};

inline constexpr std::int64_t kDefaultAnswerBytes = 32 * 1024 * 1024;
inline constexpr qint64 kHttpReadChunk = 256 * 1024;
// The failure of a request whose network manager went away with its owner before the answer.
inline constexpr const char* kRequestDropped = "request dropped";

// The one bounded HTTP read of the program. Waits for the reply with one deadline for the whole
// exchange (none: no deadline) and aborts it when the deadline passes, also while the body still
// streams; QNetworkRequest's own transfer timeout only measures silence, so a server that
// trickles would never time out with it. The reply buffers at most kHttpReadChunk bytes (the
// connection stops reading until they are taken), the body is taken as it arrives, and the reply
// is aborted at once when it holds more than maxBody bytes or announces more: an endless answer
// takes no more memory than about twice maxBody. The reply is deleted later once it finished.
QCoro::Task<HttpAnswer> awaitHttpAnswer(QNetworkReply* reply, std::optional<std::chrono::milliseconds> limit,
                                        std::int64_t maxBody = kDefaultAnswerBytes);

}  // namespace velmora
