// A minimal application library: it builds a label into the view, answers "ping" on a channel
// and lets the engine ask it whether it may exit.
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "engine/app_engine.h"
#include "engine/method_channel.h"

using namespace velmora::engine;

extern "C" __attribute__((visibility("default"))) void velmoraAppEntry(AppEngine* engine) {
  setAppEngine(engine);
  auto* layout = new QVBoxLayout(engine->view());
  auto* label = new QLabel("test app");
  label->setObjectName("testAppLabel");
  layout->addWidget(label);

  MethodChannel(engine->messenger(), "test/app").setMethodCallHandler([](const MethodCall& call, const MethodReply& reply) {
    if (call.method == "ping") return reply.success({{"pong", call.arguments}});
    reply.notImplemented();
  });
  engine->setExitRequestHandler([](std::function<void(bool)> answer) {
    // Answer later, the way an application that first flushes something would.
    MethodChannel(appEngine()->messenger(), "test/host").invokeMethod(
        "exitAsked", nullptr, [answer](const MethodResult&) { answer(true); });
  });
}
