#pragma once

#include <QTest>
#include <optional>

#include "engine/method_channel.h"

namespace velmora::engine {

// Calls a method over one side of the bus and runs the event loop until the answer is there.
inline MethodResult callAndWait(BinaryMessenger& side, const std::string& channel, const std::string& method,
                                nlohmann::json arguments = nullptr) {
  std::optional<MethodResult> result;
  MethodChannel(side, channel).invokeMethod(method, std::move(arguments), [&](const MethodResult& r) { result = r; });
  if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000)) {
    return MethodResult::failure({"timeout", "no answer", nullptr});
  }
  return *result;
}

}  // namespace velmora::engine
