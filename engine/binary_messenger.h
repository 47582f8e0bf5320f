#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmora::engine {

// Answers one message. An empty optional means that nobody on the other side handles the
// channel; every message is answered exactly once, so a sender never waits for ever.
using MessageReply = std::function<void(std::optional<std::string> reply)>;

// Receives one message sent to a channel; it answers through the reply, now or later.
using MessageHandler = std::function<void(const std::string& message, MessageReply reply)>;

// One side of the message bus between the application and the native host. A message sent on a
// channel reaches the handler that the other side set for that channel, on the UI thread, after
// the current event has been handled.
class BinaryMessenger {
 public:
  virtual ~BinaryMessenger() = default;

  virtual void send(const std::string& channel, const std::string& message,
                    MessageReply reply = {}) = 0;

  // Sets the one handler of a channel on this side; an empty handler removes it.
  virtual void setMessageHandler(const std::string& channel, MessageHandler handler) = 0;
};

}  // namespace velmora::engine
