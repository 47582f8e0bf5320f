// JSON method calls across the two sides of the engine's message bus.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <optional>

#include "engine/engine_core.h"
#include "engine/method_channel.h"
#include "tests/engine/call_and_wait.h"

namespace velmora::engine {
namespace {

using nlohmann::json;

// The calls start on the host side, so the handlers that should answer them are set on
// core.messenger(), the application side.
class MethodChannelTest : public ::testing::Test {
 protected:
  MethodResult call(const std::string& channel, const std::string& method, json arguments = nullptr) {
    return callAndWait(core.hostMessenger(), channel, method, std::move(arguments));
  }

  // Declared before the core, which gets a pointer to it: members are destroyed in reverse order,
  // so the view outlives the core.
  QWidget view;
  EngineCore core{Project{}, &view};
};

TEST_F(MethodChannelTest, CallsRoundTripWithResultsAndErrors) {
  // The channel object is a temporary. The handler stays registered with the messenger after it is
  // gone, and the calls below depend on that.
  MethodChannel(core.messenger(), "test/calc").setMethodCallHandler([](const MethodCall& c, const MethodReply& reply) {
    if (c.method == "add") return reply.success(c.arguments["a"].get<int>() + c.arguments["b"].get<int>());
    if (c.method == "fail") return reply.error("bad_input", "cannot", {{"field", "a"}});
    if (c.method == "throw") throw std::runtime_error("handler broke");
    reply.notImplemented();
  });

  const MethodResult sum = call("test/calc", "add", {{"a", 2}, {"b", 40}});
  ASSERT_TRUE(sum.isSuccess());
  EXPECT_EQ(sum.value(), 42);

  const MethodResult failed = call("test/calc", "fail");
  ASSERT_EQ(failed.kind(), MethodResult::Kind::error);
  EXPECT_EQ(failed.error().code, "bad_input");
  EXPECT_EQ(failed.error().message, "cannot");
  EXPECT_EQ(failed.error().details, json({{"field", "a"}}));

  // An exception in the handler reaches the caller as an error with the code "exception" and the
  // exception's text as its message, so the caller is not left waiting.
  const MethodResult thrown = call("test/calc", "throw");
  ASSERT_EQ(thrown.kind(), MethodResult::Kind::error);
  EXPECT_EQ(thrown.error().code, "exception");
  EXPECT_EQ(thrown.error().message, "handler broke");

  // No branch of the handler matches this name, so it falls through to its explicit
  // notImplemented().
  EXPECT_EQ(call("test/calc", "unknown").kind(), MethodResult::Kind::notImplemented);
}

TEST_F(MethodChannelTest, UnansweredCallsAreAnsweredNotImplemented) {
  // Nobody handles the channel.
  EXPECT_EQ(call("test/nobody", "anything").kind(), MethodResult::Kind::notImplemented);

  // A handler on the same side as the caller does not answer it: the other side has none.
  MethodChannel(core.hostMessenger(), "test/host_only").setMethodCallHandler(
      [](const MethodCall&, const MethodReply& reply) { reply.success(1); });
  EXPECT_EQ(call("test/host_only", "x").kind(), MethodResult::Kind::notImplemented);

  // A handler that drops its reply without answering.
  MethodChannel(core.messenger(), "test/forgetful").setMethodCallHandler([](const MethodCall&, const MethodReply&) {});
  // The reply object goes away unanswered, and that alone must produce the answer. Otherwise
  // callAndWait would give up after five seconds with its "timeout" error, which is of another
  // kind.
  EXPECT_EQ(call("test/forgetful", "x").kind(), MethodResult::Kind::notImplemented);

  // A removed handler.
  MethodChannel channel(core.messenger(), "test/removed");
  channel.setMethodCallHandler([](const MethodCall&, const MethodReply& reply) { reply.success(); });
  // An empty function takes the handler away, and the channel then behaves as if it never had one.
  channel.setMethodCallHandler({});
  EXPECT_EQ(call("test/removed", "x").kind(), MethodResult::Kind::notImplemented);
}

TEST_F(MethodChannelTest, AnswersOnceEvenWhenTheHandlerAnswersTwice) {
  MethodChannel(core.messenger(), "test/twice").setMethodCallHandler([](const MethodCall&, const MethodReply& reply) {
    reply.success("first");
    reply.success("second");
  });
  // Uses the channel directly instead of call(), which keeps just the last result and could not
  // show how often the callback ran.
  int answers = 0;
  MethodChannel(core.hostMessenger(), "test/twice").invokeMethod("x", nullptr, [&](const MethodResult& r) {
    ++answers;
    EXPECT_EQ(r.value(), "first");
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 5000));
  // Runs the loop once more, so that a second answer would arrive before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(answers, 1);
}

TEST(MethodCodec, RejectsTextsThatAreNoCallsOrReplies) {
  // The bad calls are text that does not parse, JSON that is no object, an object without
  // "method", and a method that is no string.
  for (const std::string text : {"", "[]", "{\"arguments\": 1}", "{\"method\": 3}", "not json"}) {
    EXPECT_THROW(decodeMethodCall(text), std::invalid_argument) << text;
  }
  // Unlike a bad call, a bad reply does not throw: it becomes an error result, so it reaches the
  // caller the same way as other failures.
  for (const std::string text : {"[]", "{}", "nonsense", "{\"error\": 1}"}) {
    const MethodResult result = decodeMethodResult(text);
    ASSERT_EQ(result.kind(), MethodResult::Kind::error) << text;
    EXPECT_EQ(result.error().code, "bad_reply");
  }
  // Encoding and then decoding must give back both the method and its arguments.
  const MethodCall call = decodeMethodCall(encodeMethodCall({"open", {{"url", "https://a.example"}}}));
  EXPECT_EQ(call.method, "open");
  EXPECT_EQ(call.arguments["url"], "https://a.example");
}

}  // namespace
}  // namespace velmora::engine
