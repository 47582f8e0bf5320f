/*
 * Turns method calls and their results into JSON text and back, and carries them over a messenger.
 * invokeMethod encodes a call and wraps the caller's callback so that the reply body is decoded
 * for it. On the receiving side, the handler installed by setMethodCallHandler decodes the call
 * and passes it on with a reply object, whose copies share one state that lets a single answer
 * through. A missing body stands for "not implemented" in both encoding and decoding.
 */
#include "engine/method_channel.h"

#include <stdexcept>
#include <utility>

namespace velmora::engine {

using nlohmann::json;

MethodResult MethodResult::success(json value) {
  MethodResult result;
  result.kind_ = Kind::success;
  result.value_ = std::move(value);
  return result;
}

MethodResult MethodResult::failure(MethodError error) {
  MethodResult result;
  result.kind_ = Kind::error;
  result.error_ = std::move(error);
  return result;
}

MethodResult MethodResult::notImplemented() { return MethodResult(); }

std::string encodeMethodCall(const MethodCall& call) {
  return json{{"method", call.method}, {"arguments", call.arguments}}.dump();
}

MethodCall decodeMethodCall(const std::string& message) {
  // With false as the last argument, parse gives a discarded value instead of throwing, and
  // is_object is then false. contains must come before the [] access, as a const json must not be
  // indexed by a missing key.
  const json parsed = json::parse(message, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("method") || !parsed["method"].is_string()) {
    throw std::invalid_argument("not a method call");
  }
  MethodCall call;
  call.method = parsed["method"].get<std::string>();
  if (parsed.contains("arguments")) call.arguments = parsed["arguments"];
  return call;
}

std::optional<std::string> encodeMethodResult(const MethodResult& result) {
  switch (result.kind()) {
    case MethodResult::Kind::success:
      // A null value still gives a body, {"result":null}, which keeps it apart from the empty
      // optional of an unknown method.
      return json{{"result", result.value()}}.dump();
    case MethodResult::Kind::error:
      return json{{"error",
                   {{"code", result.error().code},
                    {"message", result.error().message},
                    {"details", result.error().details}}}}
          .dump();
    case MethodResult::Kind::notImplemented:
      break;
  }
  return std::nullopt;
}

MethodResult decodeMethodResult(const std::optional<std::string>& reply) {
  if (!reply || reply->empty()) return MethodResult::notImplemented();
  const json parsed = json::parse(*reply, nullptr, false);
  if (parsed.is_object() && parsed.contains("result")) return MethodResult::success(parsed["result"]);
  if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
    const json& error = parsed["error"];
    MethodError decoded;
    // Fields of the wrong type are skipped, as converting them would throw: {"error":{"code":5}}
    // decodes to a failure with an empty code.
    if (error.contains("code") && error["code"].is_string()) decoded.code = error["code"];
    if (error.contains("message") && error["message"].is_string()) decoded.message = error["message"];
    if (error.contains("details")) decoded.details = error["details"];
    return MethodResult::failure(std::move(decoded));
  }
  return MethodResult::failure({"bad_reply", "The reply is not a method result.", nullptr});
}

struct MethodReply::State {
  explicit State(MessageReply send) : send(std::move(send)) {}
  ~State() {
    if (!answered && send) send(std::nullopt);
  }
  MessageReply send;
  bool answered = false;
};

MethodReply::MethodReply(MessageReply reply) : state_(std::make_shared<State>(std::move(reply))) {}

void MethodReply::answer(const MethodResult& result) const {
  if (state_->answered) return;
  // Set before sending, so an answer given from inside the send is ignored.
  state_->answered = true;
  if (state_->send) state_->send(encodeMethodResult(result));
}

void MethodReply::success(json value) const { answer(MethodResult::success(std::move(value))); }

void MethodReply::error(std::string code, std::string message, json details) const {
  answer(MethodResult::failure({std::move(code), std::move(message), std::move(details)}));
}

void MethodReply::notImplemented() const { answer(MethodResult::notImplemented()); }

bool MethodReply::answered() const { return state_->answered; }

// The messenger is held by reference, so it must still exist whenever the channel sends or sets a
// handler.
MethodChannel::MethodChannel(BinaryMessenger& messenger, std::string name)
    : messenger_(messenger), name_(std::move(name)) {}

void MethodChannel::invokeMethod(const std::string& method, json arguments,
                                 MethodResultCallback onResult) {
  // Stays empty when the caller wants no result, so the messenger must accept an empty reply.
  MessageReply reply;
  if (onResult) {
    reply = [onResult = std::move(onResult)](std::optional<std::string> body) {
      onResult(decodeMethodResult(body));
    };
  }
  messenger_.send(name_, encodeMethodCall({method, std::move(arguments)}), std::move(reply));
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) {
  if (!handler) {
    messenger_.setMessageHandler(name_, {});
    return;
  }
  messenger_.setMessageHandler(
      name_, [handler = std::move(handler)](const std::string& message, MessageReply send) {
        // Made before decoding, so that a bad call can be answered through it too.
        const MethodReply reply(std::move(send));
        MethodCall call;
        try {
          call = decodeMethodCall(message);
        } catch (const std::invalid_argument& error) {
          reply.error("bad_call", error.what());
          return;
        }
        try {
          handler(call, reply);
        } catch (const std::exception& error) {
          // Has no effect when the handler answered before it threw. Exceptions not derived from
          // std::exception pass on to the messenger.
          reply.error("exception", error.what());
        }
      });
}

}  // namespace velmora::engine
