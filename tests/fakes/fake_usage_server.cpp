/*
 * Parses HTTP by hand on top of a plain TCP server. Bytes from each connection gather in a buffer
 * per socket until readFrom can cut whole requests out of them; each is recorded, then answered
 * with the current status or its socket put on the held list. Disconnecting clears a socket from
 * both places, so the raw pointers kept there do not outlive it. All of it is driven by the event
 * loop.
 */
#include "tests/fakes/fake_usage_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace velmora::testing {

namespace {

std::string lowerCase(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string trimmed(const QByteArray& bytes) { return bytes.trimmed().toStdString(); }

}  // namespace

std::optional<std::string> FakeUsageServer::Request::header(const std::string& lowerCaseName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerCaseName) return value;
  }
  return std::nullopt;
}

FakeUsageServer::FakeUsageServer() {
  if (!server_.listen(QHostAddress::LocalHost, 0)) {
    throw std::runtime_error("The fake usage server cannot listen: " + server_.errorString().toStdString());
  }
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so all are taken until null comes
    // back.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
      connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        pending_.erase(socket);
        // A socket is listed once per held request, so every entry has to go. Deletion is deferred
        // because the socket is still emitting this signal.
        held_.erase(std::remove(held_.begin(), held_.end(), socket), held_.end());
        socket->deleteLater();
      });
    }
  });
}

FakeUsageServer::~FakeUsageServer() {
  // The sockets are children of the server and go with it, dropping held requests unanswered;
  // their last signals must not reach the members that are already gone by then.
  for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) socket->disconnect(this);
  server_.close();
}

std::string FakeUsageServer::address() const {
  return "http://127.0.0.1:" + std::to_string(server_.serverPort());
}

void FakeUsageServer::answerWith(int status) { status_ = status; }

void FakeUsageServer::holdAnswers() { holding_ = true; }

// The status applies to the held requests only; later ones get the status set by answerWith. After
// releaseHeld(500) with no answerWith call, the next request still gets 200.
void FakeUsageServer::releaseHeld(int status) {
  holding_ = false;
  std::vector<QTcpSocket*> held;
  held.swap(held_);
  for (QTcpSocket* socket : held) respond(socket, status);
}

bool FakeUsageServer::waitForRequests(std::size_t count, int timeoutMs) const {
  return QTest::qWaitFor([&] { return requests_.size() >= count; }, timeoutMs);
}

// Takes every complete request out of the socket's bytes: head up to the blank line, then as
// many body bytes as content-length says.
void FakeUsageServer::readFrom(QTcpSocket* socket) {
  QByteArray& bytes = pending_[socket];
  bytes += socket->readAll();
  // One read may bring several requests, or only part of one; whatever is incomplete stays in the
  // buffer for the next readyRead.
  while (true) {
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0) return;
    // Splitting at the line feed leaves a carriage return on each line, which trimming removes.
    const QList<QByteArray> lines = bytes.left(headEnd).split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    // value() gives an empty string for a missing part, so a short request line is still recorded.
    request.method = requestLine.value(0).toStdString();
    request.path = requestLine.value(1).toStdString();
    qsizetype bodyLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon < 0) continue;
      std::string name = lowerCase(trimmed(lines[i].left(colon)));
      std::string value = trimmed(lines[i].mid(colon + 1));
      if (name == "content-length") bodyLength = std::stoll(value);
      request.headers.emplace_back(std::move(name), std::move(value));
    }
    const qsizetype bodyStart = headEnd + 4;
    // Nothing has been removed yet, so the head is simply parsed again when more bytes come. With
    // the blank line at 40 and a content-length of 10, the body starts at 44 and 54 bytes are
    // needed; at 50 this returns, at 54 the request is cut out.
    if (bytes.size() < bodyStart + bodyLength) return;
    request.body = bytes.mid(bodyStart, bodyLength).toStdString();
    bytes.remove(0, bodyStart + bodyLength);
    requests_.push_back(std::move(request));
    if (holding_) {
      held_.push_back(socket);
    } else {
      respond(socket, status_);
    }
  }
}

void FakeUsageServer::respond(QTcpSocket* socket, int status) {
  const QByteArray body = status == 200 ? "{}" : "{\"error\":\"refused\"}";
  socket->write("HTTP/1.1 " + QByteArray::number(status) + " Status\r\n"
                "Content-Type: application/json\r\n"
                "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// Listening briefly makes the system pick a free port. It is read before close, after which
// serverPort would give 0.
std::string refusingAddress() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace velmora::testing
