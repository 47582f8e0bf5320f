/*
 * Connects the usage reporter to the two moments it sends at, a repeating timer and the exit
 * request. Both callbacks hold the container by reference, so it must outlive them.
 */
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

void startUsageReporting(engine::AppEngine& engine, StateContainer& container) {
  container.override(usageReporterProvider,
                     [](Ref&) { return std::make_shared<UsageReporter>(builtInUsageAddress()); });

  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setObjectName("usageTimer");
  timer->setInterval(kUsageTimerInterval);
  QObject::connect(timer, &QTimer::timeout, [&container] {
    // The reporter is looked up anew on each tick and may be null, in which case the tick does
    // nothing.
    if (UsageReporter* reporter = usageReporter(container)) static_cast<void>(reporter->sendUsageIfDue());
  });
  timer->start();

  engine.setExitRequestHandler([&container](std::function<void(bool mayExit)> answer) {
    flushUsageOnExit(container, [answer = std::move(answer)](bool mayExit) {
      // The mark comes before the answer, because the answer may start the quit, and
      // endProcessAfterQuit does nothing without the mark.
      if (mayExit) markExitAllowed();
      answer(mayExit);
    });
  });
}

}  // namespace velmora
