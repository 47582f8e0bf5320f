#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/binary_messenger.h"

namespace velmora::engine {

// Method calls travel as JSON text {"method": name, "arguments": value}. A reply is
// {"result": value} or {"error": {"code", "message", "details"}}; a channel nobody handles
// (or a method its handler does not know) gets no reply body at all: "not implemented".
struct MethodCall {
  std::string method;
  nlohmann::json arguments;
};

struct MethodError {
  std::string code;
  std::string message;
  nlohmann::json details;
};

class MethodResult {
 public:
  enum class Kind { success, error, notImplemented };

  static MethodResult success(nlohmann::json value = nullptr);
  static MethodResult failure(MethodError error);
  static MethodResult notImplemented();

  Kind kind() const { return kind_; }
  bool isSuccess() const { return kind_ == Kind::success; }
  const nlohmann::json& value() const { return value_; }
  const MethodError& error() const { return error_; }

 private:
  Kind kind_ = Kind::notImplemented;
  nlohmann::json value_;
  MethodError error_;
};

std::string encodeMethodCall(const MethodCall& call);
// Throws std::invalid_argument when the text is no method call.
MethodCall decodeMethodCall(const std::string& message);
// Not implemented encodes as no reply body.
std::optional<std::string> encodeMethodResult(const MethodResult& result);
// A reply body that is no valid reply decodes as an error with the code "bad_reply".
MethodResult decodeMethodResult(const std::optional<std::string>& reply);

// The answer to one method call. It answers once; later answers are ignored. When the last copy
// goes away unanswered, the call is answered "not implemented", so a forgetful handler cannot
// leave its caller waiting.
class MethodReply {
 public:
  explicit MethodReply(MessageReply reply);

  void success(nlohmann::json value = nullptr) const;
  void error(std::string code, std::string message, nlohmann::json details = nullptr) const;
  void notImplemented() const;
  void answer(const MethodResult& result) const;
  bool answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

using MethodCallHandler = std::function<void(const MethodCall& call, const MethodReply& reply)>;
using MethodResultCallback = std::function<void(const MethodResult& result)>;

// A named channel of JSON method calls over one side's messenger. The channel object may go
// away while calls are in flight; their replies still reach the callbacks.
class MethodChannel {
 public:
  MethodChannel(BinaryMessenger& messenger, std::string name);

  const std::string& name() const { return name_; }

  void invokeMethod(const std::string& method, nlohmann::json arguments = nullptr,
                    MethodResultCallback onResult = {});

  // A handler that throws answers the call with the error code "exception" and the error's text.
  // An empty handler removes the channel's handler.
  void setMethodCallHandler(MethodCallHandler handler);

 private:
  BinaryMessenger& messenger_;
  std::string name_;
};

}  // namespace velmora::engine
