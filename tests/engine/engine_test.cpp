// The engine made for a project: loading the application library, frames, close requests and
// framework errors.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>

#include "engine/engine_core.h"
#include "engine/method_channel.h"
#include "engine/qt_host.h"

namespace velmora::engine {
namespace {

// The default is the library named by ENGINE_TEST_APP; a test passes another path to make loading
// fail.
Project testProject(const std::string& library = ENGINE_TEST_APP) {
  Project project;
  project.applicationLibrary = library;
  return project;
}

// Looks the label up by the object name the application library gives it. It is null until the
// library's entry point has run, so the tests take its presence as the sign that the application
// is up.
QLabel* appLabel(ViewController& controller) {
  return viewWidget(controller)->findChild<QLabel*>("testAppLabel");
}

TEST(Engine, LoadsTheApplicationLibraryAndRunsItsEntryPointOnTheNextLoopTurn) {
  ViewController controller(320, 200, testProject());
  ASSERT_NE(controller.engine(), nullptr) << controller.startError();
  EXPECT_EQ(appLabel(controller), nullptr) << "the entry point must wait for the event loop";
  ASSERT_TRUE(QTest::qWaitFor([&] { return appLabel(controller) != nullptr; }, 5000));
  EXPECT_EQ(viewWidget(controller)->size(), QSize(320, 200));

  // The call goes from the host side to the application's "test/app" handler, which puts the
  // argument 7 under "pong". The answer comes through the event loop, so the loop has to run
  // before the result is read.
  std::optional<MethodResult> result;
  MethodChannel(controller.engine()->hostMessenger(), "test/app")
      .invokeMethod("ping", 7, [&](const MethodResult& r) { result = r; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
  EXPECT_EQ(result->value(), nlohmann::json({{"pong", 7}}));
}

TEST(Engine, WithoutTheApplicationLibraryThereIsNoEngine) {
  ViewController controller(320, 200, testProject("/nonexistent/libapp.so"));
  EXPECT_EQ(controller.engine(), nullptr);
  EXPECT_FALSE(controller.startError().empty());
  // Without an engine the message handler can still be called; an empty result means that it did
  // not take the message.
  EXPECT_FALSE(controller.handleTopLevelMessage(0, message::kClose, 0, 0).has_value());
}

TEST(Engine, TheFirstFrameOfAHiddenViewComesAfterTheApplicationBuiltIt) {
  ViewController controller(320, 200, testProject());
  ASSERT_NE(controller.engine(), nullptr);
  bool labelAtFirstFrame = false;
  int frames = 0;
  controller.engine()->setNextFrameCallback([&] {
    ++frames;
    labelAtFirstFrame = appLabel(controller) != nullptr;
  });
  // The view stays hidden, so the test asks for the frame itself. It asks twice before the loop
  // runs, to show that this does not run the callback twice.
  controller.forceRedraw();
  controller.forceRedraw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames > 0; }, 5000));
  // Gives a second run of the callback the chance to happen before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(frames, 1) << "a frame callback runs once";
  EXPECT_TRUE(labelAtFirstFrame);
  EXPECT_FALSE(viewWidget(controller)->isVisible());
}

TEST(Engine, HoldsACloseRequestUntilTheApplicationAllowsTheExit) {
  ViewController controller(320, 200, testProject());
  ASSERT_NE(controller.engine(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return appLabel(controller) != nullptr; }, 5000));

  // Without a window closer there is nothing to hold back.
  EXPECT_FALSE(controller.handleTopLevelMessage(0, message::kClose, 0, 0).has_value());

  // The application's exit handler calls "exitAsked" on this channel and allows the exit when the
  // reply arrives. The handler here therefore counts the questions, and its reply is what lets the
  // close go on.
  int exitQuestions = 0;
  MethodChannel(controller.engine()->hostMessenger(), "test/host")
      .setMethodCallHandler([&](const MethodCall&, const MethodReply& reply) {
        ++exitQuestions;
        reply.success();
      });
  int closes = 0;
  controller.setWindowCloser([&] { ++closes; });

  // A result of 0 means the message was taken and the close is held back, unlike the empty result
  // above.
  EXPECT_EQ(controller.handleTopLevelMessage(0, message::kClose, 0, 0), std::optional<std::intptr_t>(0));
  // A second close while the application decides asks nothing new.
  EXPECT_EQ(controller.handleTopLevelMessage(0, message::kClose, 0, 0), std::optional<std::intptr_t>(0));
  // The event loop has not run since the first close request, so the application's answer cannot
  // have arrived yet.
  EXPECT_EQ(closes, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return closes > 0; }, 5000));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(exitQuestions, 1);
  // The window closer's own close request passes.
  EXPECT_FALSE(controller.handleTopLevelMessage(0, message::kClose, 0, 0).has_value());
  // Messages other than a close request are not taken.
  EXPECT_FALSE(controller.handleTopLevelMessage(0, message::kSize, 0, 0).has_value());
}

// Uses a bare EngineCore without an application library, so the test itself plays the application
// and sets the error handler.
TEST(Engine, ReportsExceptionsOfCallbacksToTheApplicationsErrorHandler) {
  QWidget view;
  EngineCore core(Project{}, &view);
  std::vector<std::string> reported;
  core.setFrameworkErrorHandler([&](const FrameworkError& error) { reported.push_back(error.exception); });
  bool laterCallbackRan = false;
  // The first callback throws and the second must still run; waiting for the second also makes
  // sure that the first has been reported.
  core.addNextFrameCallback([] { throw std::runtime_error("frame callback broke"); });
  core.addNextFrameCallback([&] { laterCallbackRan = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return laterCallbackRan; }, 5000));
  EXPECT_EQ(reported, std::vector<std::string>{"frame callback broke"});

  // A raw message handler that throws is reported too, and its caller still gets an answer.
  core.messenger().setMessageHandler("test/raw", [](const std::string&, MessageReply) {
    throw std::logic_error("raw handler broke");
  });
  // The outer optional tells whether an answer came at all, the inner one whether it has a body. A
  // handler that throws leads to an answer without a body.
  std::optional<std::optional<std::string>> answer;
  core.hostMessenger().send("test/raw", "x", [&](std::optional<std::string> body) { answer = body; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
  EXPECT_FALSE(answer->has_value());
  // The list still holds the report of the frame callback, so the new one is its last entry.
  EXPECT_EQ(reported.back(), "raw handler broke");
}

}  // namespace
}  // namespace velmora::engine
