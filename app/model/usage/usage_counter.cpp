#include "app/model/usage/usage_counter.h"

#include <QCoroTask>
#include <QPointer>

#include "app/model/usage/usage_reporter.h"

namespace velmora {

namespace {

QCoro::Task<> flushThenAnswer(QPointer<UsageReporter> reporter, std::function<void(bool)> answer) {
  try {
    if (!reporter.isNull()) co_await reporter->sendUsageCountsBeforeExit();
  } catch (...) {
    // Whatever went wrong with the upload, the exit goes on.
  }
  answer(true);
}

}  // namespace

void trackUsage(StateContainer& container, std::string_view name) noexcept {
  try {
    if (UsageReporter* reporter = usageReporter(container)) reporter->recordUsage(name);
  } catch (...) {
    // Out of memory or a clock failure: the count is lost, the action goes on.
  }
}

UsageReporter* usageReporter(StateContainer& container) { return container.read(usageReporterProvider).get(); }

void flushUsageOnExit(StateContainer& container, std::function<void(bool mayExit)> answer) {
  static_cast<void>(flushThenAnswer(usageReporter(container), std::move(answer)));
}

}  // namespace velmora
