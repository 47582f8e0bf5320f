#pragma once

#include <QUrl>
#include <optional>
#include <string>

namespace velmora {

// The WebSocket address of a sync server: a leading "http" becomes "ws" (so https gives wss),
// the path loses its trailing "/" and gains "/live". None when the result is no valid address.
std::optional<QUrl> liveAddressOf(const std::string& serverAddress);

}  // namespace velmora
