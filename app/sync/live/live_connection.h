#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/date_time.h"
#include "app/sync/live/live_senders.h"
#include "app/sync/live/live_throttle_slot.h"
#include "app/model/presence/live_timers.h"
#include "app/model/presence/presence_state.h"

namespace velmora {

class LiveSocket;

// The largest message the server may send over the live connection (a presence list of many
// peers stays far below).
inline constexpr std::int64_t kLiveMaxIncomingMessageBytes = 1024 * 1024;

// Where the received notices go: each gets the remote id of its space.
struct LiveCallbacks {
  std::function<void(const std::string& spaceId)> changed{};
  std::function<void(const std::string& spaceId, std::vector<PeerPresence> peers)> presence{};
  std::function<void(const std::string& spaceId, std::int64_t clientId, std::optional<PresencePoint> point,
                     std::optional<PresenceRect> viewport, double zoom)>
      cursor{};
  std::function<void(const std::string& spaceId, std::int64_t clientId, ItemDraft draft)> draft{};
  std::function<void(const std::string& spaceId, std::int64_t clientId, std::optional<PresenceRect> box)> marquee{};
  std::function<void(const std::string& spaceId, std::int64_t clientId, std::optional<LinkDraft> draft)> link{};
  std::function<void(const std::string& spaceId)> removed{};
};

// The one WebSocket to the sync server at "<server>/live". It greets with the token, tells the
// server which spaces to watch, pings, carries the own presence and the throttled pointer,
// marquee, draft and link messages, and hands what it receives to the callbacks. A dropped
// socket is opened again with a back-off of 1, 2, 4, 8, then 15 s; closeLive ends it for good.
// Records never travel here: a "changed" only makes the controller pull that space.
class LiveConnection : public QObject, public LiveSenders {
  Q_OBJECT

 public:
  LiveConnection(std::string serverAddress, std::string token, LiveCallbacks callbacks,
                 LiveTimerFactory timers = qtLiveTimers(), std::function<DateTime()> clock = &DateTime::now);
  ~LiveConnection() override;
  LiveConnection(const LiveConnection&) = delete;
  LiveConnection& operator=(const LiveConnection&) = delete;

  // Opens the socket unless closed or one exists, then greets, asks for the watched spaces and
  // repeats the last presence. The socket connects in the background; frames written before it
  // is connected wait for it.
  void openLiveSocket();
  // Writes one message; without a socket it is dropped. A failed write drops the socket.
  void sendLiveMessage(const PresenceJson& message);
  // Forgets the socket and plans the next opening, unless closed.
  void scheduleReconnect();
  // An empty list is sent to nobody but still replaces the old one.
  void setWatchedSpaces(std::vector<std::string> remoteSpaceIds);
  void sendWatchMessage();
  // Sends the presence when it differs from the last one; it is kept even without a socket, so
  // the newest presence goes out after the next opening.
  void sendPresence(const PresenceMessage& presence) override;
  void sendCursor(const CursorMessage& cursor) override;
  void sendMarquee(const std::optional<PresenceRect>& box) override;
  void sendItemDraft(const ItemDraft& draft) override;
  void sendLinkDraft(const std::optional<LinkDraft>& draft) override;
  // Ends the connection: no timer, no waiting message and no socket survive it. An open socket
  // is closed with a close frame; with a wait, the close is given that long to be answered by
  // the server before the socket goes (a process that ends right after would cut it off).
  void closeLive(std::chrono::milliseconds waitForServer = std::chrono::milliseconds::zero());
  // One received text frame.
  void handleLiveMessage(const QString& text);

  bool isClosed() const { return closed_; }
  bool hasSocket() const { return socket_ != nullptr; }
  // Whether the socket is open and connected, so the watch loops may rest.
  bool isSocketConnected() const;
  int attemptCount() const { return attempts_; }
  const std::vector<std::string>& watchedSpaces() const { return watchedSpaces_; }

 private:
  void listenToSocket(LiveSocket* socket);
  void cancelSubscription();
  void dropSocket();
  void flushWaitingFrames();
  void writeFrame(const QString& frame);
  void dispatchNotice(const QString& text);
  void offerThrottled(LiveThrottleSlot& slot, PresenceJson message);
  void sendEndMessage(LiveThrottleSlot& slot, const PresenceJson& message);
  static void waitForClose(LiveSocket& socket, std::chrono::milliseconds wait);

  const std::string serverAddress_;
  const std::string token_;
  const LiveCallbacks callbacks_;
  const LiveTimerFactory timers_;
  const std::function<DateTime()> clock_;
  LiveSocket* socket_ = nullptr;
  std::vector<QMetaObject::Connection> subscription_;
  std::unique_ptr<LiveTimer> reconnectTimer_;
  std::unique_ptr<LiveTimer> pingTimer_;
  bool closed_ = false;
  int attempts_ = 0;
  std::vector<std::string> watchedSpaces_;
  std::optional<PresenceJson> lastPresence_;
  LiveThrottleSlot cursorSlot_;
  LiveThrottleSlot draftSlot_;
  LiveThrottleSlot marqueeSlot_;
  LiveThrottleSlot linkSlot_;
  // Frames written while the socket still connects, in order.
  std::vector<QString> waitingFrames_;
};

// Seconds before the next opening after `attempts` failed ones in a row: 1, 2, 4, 8, then 15.
int liveReconnectDelaySeconds(int attempts);

}  // namespace velmora
