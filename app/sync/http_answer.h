#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <chrono>
#include <string>

class QNetworkReply;

namespace velmora {

// What came back for one HTTP request: the status and body when an answer arrived in time,
// else why not.
struct HttpAnswer {
  bool reached = false;
  std::string failure;  // why it was not reached
  int status = 0;
  QByteArray body;
  QByteArray contentType;
};

// Waits for the reply with one deadline for the whole exchange and aborts it when the deadline
// passes; QNetworkRequest's own transfer timeout only measures silence, so a server that trickles
// would never time out with it. The reply is deleted later once it finished.
QCoro::Task<HttpAnswer> awaitHttpAnswer(QNetworkReply* reply, std::chrono::milliseconds limit);

}  // namespace velmora
