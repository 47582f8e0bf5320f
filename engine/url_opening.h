#pragma once

#include <string>

#include "engine/method_channel.h"

namespace velmora::engine {

// Asks the URL-opening plug-in to open an address (from the application's side of the bus).
// The result is the plug-in's answer: success with true or false, or an error such as
// "unsupported_scheme"; "not implemented" when the host has no such plug-in.
void openUrlWithHost(BinaryMessenger& appSide, const std::string& url, MethodResultCallback onResult = {});

}  // namespace velmora::engine
