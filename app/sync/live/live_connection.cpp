/*
 * Keeps one WebSocket to the sync server alive, writes this client's messages to it and turns
 * received frames into callback calls. openLiveSocket creates the socket; a failure while opening,
 * writing or connected leads to scheduleReconnect, which drops the socket and sets a timer for the
 * next opening. Outgoing messages pass through sendLiveMessage, directly or by way of a throttle
 * slot, and queue until the handshake is over. Planning a reconnect raises the shared attempt
 * count and a received frame clears it. Once closeLive has set closed_, nothing is opened again.
 */
#include "app/sync/live/live_connection.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>
#include <variant>

#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/sync/live/live_address.h"
#include "app/sync/live/live_messages.h"
#include "app/sync/live/live_socket.h"

namespace velmora {
namespace {

constexpr std::chrono::seconds kLivePingInterval{20};

// Joins one lambda per notice kind into a single overloaded visitor, so a kind added to LiveNotice
// without a handler fails to compile.
template <class... Handlers>
struct LiveNoticeVisitor : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

int liveReconnectDelaySeconds(int attempts) {
  // Shifting by a negative count or by 64 and more is undefined, so counts outside 0 to 62 take 0,
  // which clamps to 1 s. Inside the range 3 gives 8, and 4 gives 16, cut to 15.
  const std::int64_t power = attempts >= 0 && attempts <= 62 ? (std::int64_t{1} << attempts) : 0;
  return static_cast<int>(std::clamp<std::int64_t>(power, 1, 15));
}

// An empty timer factory falls back to the Qt one. The clock has no fallback and must be callable,
// as each received text frame reads it.
LiveConnection::LiveConnection(std::string serverAddress, std::string token, LiveCallbacks callbacks,
                               LiveTimerFactory timers, std::function<DateTime()> clock)
    : serverAddress_(std::move(serverAddress)),
      token_(std::move(token)),
      callbacks_(std::move(callbacks)),
      timers_(timers ? std::move(timers) : qtLiveTimers()),
      clock_(std::move(clock)) {}

// Uses the default wait of zero, so destruction runs no nested event loop.
LiveConnection::~LiveConnection() { closeLive(); }

void LiveConnection::openLiveSocket() {
  if (closed_ || socket_) return;
  const std::optional<QUrl> address = liveAddressOf(serverAddress_);
  if (!address) {
    logWarning("Live-Verbindung nicht möglich: invalid server address");
    scheduleReconnect();
    return;
  }
  logInfo("Live-Verbindung wird aufgebaut: " + address->toString().toStdString());
  try {
    // Notices and presence are small; a server sending more would only fill the memory. The
    // socket closes the connection on such a message, and it comes back as after any drop.
    auto* socket = new LiveSocket(kLiveMaxIncomingMessageBytes);
    // Stored before open(), so a failure signalled from inside it finds this socket in dropSocket.
    // The socket has no parent; dropSocket or closeLive releases it.
    socket_ = socket;
    waitingFrames_.clear();
    // Listening comes first: an address the socket cannot use fails inside open() already.
    listenToSocket(socket);
    socket->open(*address);
    if (socket_ != socket) return;  // failed at once and is waiting for its reconnect
    // While the socket still connects these calls only fill the queue, which keeps their order:
    // the token first, then the watched spaces, then the presence.
    sendLiveMessage(liveHelloMessage(token_));
    sendWatchMessage();
    if (lastPresence_) sendLiveMessage(*lastPresence_);
    // A failed write above may have dropped this socket and planned a reconnect. A ping timer
    // started now would run without a socket.
    if (socket_ != socket) return;
    pingTimer_ = timers_(kLivePingInterval, true, [this] { sendLiveMessage(livePingMessage()); });
  } catch (const std::exception& error) {
    logWarning(std::string("Live-Verbindung nicht möglich: ") + logExcerpt(error.what()));
    scheduleReconnect();
  }
}

void LiveConnection::listenToSocket(LiveSocket* socket) {
  // Each connection made here is kept in subscription_, so cancelSubscription can silence the
  // socket as a whole.
  subscription_.push_back(connect(socket, &LiveSocket::textMessageReceived, this, &LiveConnection::handleLiveMessage));
  // Any frame counts as a sign of life, also one this client cannot read.
  subscription_.push_back(connect(socket, &LiveSocket::binaryMessageReceived, this, [this] { attempts_ = 0; }));
  // The connection is up once the handshake is over, not when the opening was asked for.
  subscription_.push_back(connect(socket, &LiveSocket::connected, this, [this] {
    logInfo("Live-Verbindung steht");
    flushWaitingFrames();
  }));
  // One failure may come as an error and a disconnect; the first one ends the subscription, so
  // it plans one reconnect. The server closing the socket is no fault of the connection: it
  // comes back with the back-off and no log line.
  subscription_.push_back(connect(socket, &LiveSocket::error, this,
                                  [this, socket](QAbstractSocket::SocketError error) {
                                    if (error != QAbstractSocket::RemoteHostClosedError) {
                                      logWarning("Live-Verbindung gestört: " +
                                                 logExcerpt(socket->errorString().toStdString()));
                                    }
                                    scheduleReconnect();
                                  }));
  subscription_.push_back(connect(socket, &LiveSocket::disconnected, this, [this] { scheduleReconnect(); }));
}

void LiveConnection::cancelSubscription() {
  for (const QMetaObject::Connection& connection : subscription_) disconnect(connection);
  subscription_.clear();
}

void LiveConnection::dropSocket() {
  // Comes before the release, so a late signal of the old socket cannot plan a second reconnect or
  // touch its successor.
  cancelSubscription();
  waitingFrames_.clear();
  if (socket_) {
    // Often called from inside one of the socket's own signals, so it goes later.
    socket_->deleteLater();
    socket_ = nullptr;
  }
}

bool LiveConnection::isSocketConnected() const {
  return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void LiveConnection::sendLiveMessage(const PresenceJson& message) {
  if (!socket_) return;
  const QString frame = QString::fromStdString(message.dump());
  // A frame queued here goes out only if this same socket connects. A drop clears the queue, and
  // the next opening repeats just the greeting, the watched spaces and the last presence.
  if (socket_->state() != QAbstractSocket::ConnectedState) {
    waitingFrames_.push_back(frame);
    return;
  }
  writeFrame(frame);
}

void LiveConnection::writeFrame(const QString& frame) {
  const qint64 written = socket_->sendTextMessage(frame);
  // Compared in UTF-8 bytes, not QString length: "ä" is one character there but two bytes on the
  // wire, so a character count could let a short write pass.
  if (written < static_cast<qint64>(frame.toUtf8().size())) scheduleReconnect();
}

void LiveConnection::flushWaitingFrames() {
  LiveSocket* const socket = socket_;
  // The queue is emptied into a local first, because a failing writeFrame reaches dropSocket,
  // which clears waitingFrames_ and would break a loop over it.
  std::vector<QString> frames = std::exchange(waitingFrames_, {});
  for (const QString& frame : frames) {
    if (socket_ != socket) return;  // a write failed and dropped the socket
    writeFrame(frame);
  }
}

void LiveConnection::scheduleReconnect() {
  dropSocket();
  pingTimer_.reset();
  if (closed_) return;
  // Read before the count goes up, so the first drop waits 1 s and the following ones 2, 4, 8 and
  // 15 s. A cap of 4 is enough, as that step already reaches the longest delay.
  const int delay = liveReconnectDelaySeconds(attempts_);
  attempts_ = std::clamp(attempts_ + 1, 0, 4);
  reconnectTimer_ = timers_(std::chrono::seconds(delay), false, [this] {
    // Moved to a local because openLiveSocket may fail and assign a new reconnectTimer_, which
    // would destroy the timer whose callback is still running.
    std::unique_ptr<LiveTimer> fired = std::move(reconnectTimer_);
    openLiveSocket();
  });
}

void LiveConnection::setWatchedSpaces(std::vector<std::string> remoteSpaceIds) {
  watchedSpaces_ = std::move(remoteSpaceIds);
  sendWatchMessage();
}

void LiveConnection::sendWatchMessage() {
  if (!watchedSpaces_.empty()) sendLiveMessage(liveWatchMessage(watchedSpaces_));
}

void LiveConnection::sendPresence(const PresenceMessage& presence) {
  PresenceJson message = livePresenceMessage(presence);
  // Compares with the last presence handed in, not the last one delivered; one lost with its
  // socket is repeated by openLiveSocket.
  if (lastPresence_ && samePresenceMessage(message, *lastPresence_)) return;
  lastPresence_ = std::move(message);
  sendLiveMessage(*lastPresence_);
}

void LiveConnection::offerThrottled(LiveThrottleSlot& slot, PresenceJson message) {
  // closeLive has cancelled the slots by then, and a late offer must not set one going again.
  if (closed_) return;
  slot.offer(std::move(message), timers_, [this](const PresenceJson& waiting) { sendLiveMessage(waiting); });
}

void LiveConnection::sendEndMessage(LiveThrottleSlot& slot, const PresenceJson& message) {
  // Cancelled first, so an older waiting message cannot follow the end and bring back a marquee,
  // draft or link. The end itself skips the throttle.
  slot.cancel();
  sendLiveMessage(message);
}

void LiveConnection::sendCursor(const CursorMessage& cursor) { offerThrottled(cursorSlot_, liveCursorMessage(cursor)); }

void LiveConnection::sendMarquee(const std::optional<PresenceRect>& box) {
  if (!box) {
    sendEndMessage(marqueeSlot_, liveMarqueeMessage(box));
    return;
  }
  offerThrottled(marqueeSlot_, liveMarqueeMessage(box));
}

void LiveConnection::sendItemDraft(const ItemDraft& draft) {
  if (draft.endsDraft()) {
    sendEndMessage(draftSlot_, liveDraftMessage(draft));
    return;
  }
  offerThrottled(draftSlot_, liveDraftMessage(draft));
}

void LiveConnection::sendLinkDraft(const std::optional<LinkDraft>& draft) {
  if (!draft) {
    sendEndMessage(linkSlot_, liveLinkMessage(draft));
    return;
  }
  offerThrottled(linkSlot_, liveLinkMessage(draft));
}

void LiveConnection::closeLive(std::chrono::milliseconds waitForServer) {
  // Set before anything else, so scheduleReconnect plans nothing from here on. A second call, such
  // as the destructor's after an explicit close, finds no socket and does no harm.
  closed_ = true;
  reconnectTimer_.reset();
  pingTimer_.reset();
  cursorSlot_.cancel();
  draftSlot_.cancel();
  marqueeSlot_.cancel();
  linkSlot_.cancel();
  // Cut before close(), so the disconnect it causes is not taken for a drop.
  cancelSubscription();
  waitingFrames_.clear();
  if (socket_) {
    LiveSocket* socket = std::exchange(socket_, nullptr);
    // Read before close() changes the state: only a finished handshake is worth waiting on.
    const bool connected = socket->state() == QAbstractSocket::ConnectedState;
    socket->close(webSocketClose::normal);
    if (connected && waitForServer > std::chrono::milliseconds::zero()) waitForClose(*socket, waitForServer);
    socket->deleteLater();
  }
}

void LiveConnection::waitForClose(LiveSocket& socket, std::chrono::milliseconds wait) {
  // If the close is already complete, no further disconnected signal comes and the loop would sit
  // out the whole wait.
  if (socket.state() == QAbstractSocket::UnconnectedState) return;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(&socket, &LiveSocket::disconnected, &loop, &QEventLoop::quit);
  timer.start(wait);
  // Ends on the disconnect or the timeout, whichever is first. User input is held back meanwhile,
  // but other events still run and may call into this object.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void LiveConnection::handleLiveMessage(const QString& text) {
  // Cleared by a received frame, not by the handshake, so a server that accepts and drops at once
  // still meets growing delays.
  attempts_ = 0;
  dispatchNotice(text);
}

void LiveConnection::dispatchNotice(const QString& text) {
  // Named, so the buffer behind the string_view lives until decoding is done.
  const QByteArray utf8 = text.toUtf8();
  std::optional<LiveNotice> notice = decodeLiveMessage(std::string_view(utf8.constData(), utf8.size()), clock_());
  if (!notice) return;
  // A callback may end this connection (a rejected session), so it runs from a copy and nothing
  // of the connection is used after it.
  const LiveCallbacks call = callbacks_;
  std::visit(LiveNoticeVisitor{
                 [&](LiveChanged& n) { if (call.changed) call.changed(n.spaceId); },
                 [&](LiveRemoved& n) { if (call.removed) call.removed(n.spaceId); },
                 [&](LivePeers& n) { if (call.presence) call.presence(n.spaceId, std::move(n.peers)); },
                 [&](LiveCursor& n) {
                   if (call.cursor) call.cursor(n.spaceId, n.clientId, n.point, n.viewport, n.zoom);
                 },
                 [&](LiveDraft& n) { if (call.draft) call.draft(n.spaceId, n.clientId, std::move(n.draft)); },
                 [&](LiveMarquee& n) { if (call.marquee) call.marquee(n.spaceId, n.clientId, n.box); },
                 [&](LiveLink& n) { if (call.link) call.link(n.spaceId, n.clientId, std::move(n.draft)); },
             },
             *notice);
}

}  // namespace velmora
