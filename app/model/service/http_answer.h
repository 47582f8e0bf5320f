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
  std::string failure;    // why it was not reached
  int status = 0;
  QByteArray body;
  QByteArray contentType;
};

inline constexpr std::int64_t kDefaultAnswerBytes = 32 * 1024 * 1024;

// Waits for the reply with one deadline for the whole exchange (none: no deadline) and aborts it
// when the deadline passes, also while the body still streams; QNetworkRequest's own transfer
// timeout only measures silence, so a server that trickles would never time out with it. The
// body is read as it arrives and the reply aborted once it holds more than maxBody bytes (or
// announces more), so an endless answer takes no more memory than that. The reply is deleted
// later once it finished.
QCoro::Task<HttpAnswer> awaitHttpAnswer(QNetworkReply* reply, std::optional<std::chrono::milliseconds> limit,
                                        std::int64_t maxBody = kDefaultAnswerBytes);

}  // namespace velmora
