#include "app/shell/startup/usage_reporting.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "app/model/usage/usage_counter.h"
#include "app/model/usage/usage_reporter.h"
#include "app/shell/startup/process_end.h"
#include "engine/app_engine.h"

namespace velmora {

void startUsageReporting(engine::AppEngine& engine) {
  installUsageReporter(std::make_unique<UsageReporter>(builtInUsageAddress()));

  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setObjectName("usageTimer");
  timer->setInterval(kUsageTimerInterval);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (UsageReporter* reporter = usageReporter()) static_cast<void>(reporter->sendUsageIfDue());
  });
  timer->start();

  engine.setExitRequestHandler([](std::function<void(bool mayExit)> answer) {
    flushUsageOnExit([answer = std::move(answer)](bool mayExit) {
      if (mayExit) markExitAllowed();
      answer(mayExit);
    });
  });
}

}  // namespace velmora
