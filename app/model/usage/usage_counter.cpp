#include "app/model/usage/usage_counter.h"

#include <QCoroTask>
#include <QPointer>

#include "app/model/usage/usage_reporter.h"

namespace velmora {

namespace {

// A plain pointer on purpose: the reporter is never destroyed on the way out of the process,
// when the event loop and the network stack may already be gone.
UsageReporter*& reporterSlot() {
  static UsageReporter* reporter = nullptr;
  return reporter;
}

QCoro::Task<> flushThenAnswer(QPointer<UsageReporter> reporter, std::function<void(bool)> answer) {
  try {
    if (!reporter.isNull()) co_await reporter->sendUsageCountsBeforeExit();
  } catch (...) {
    // Whatever went wrong with the upload, the exit goes on.
  }
  answer(true);
}

}  // namespace

void trackUsage(std::string_view name) noexcept {
  UsageReporter* reporter = reporterSlot();
  if (reporter == nullptr) return;
  try {
    reporter->recordUsage(name);
  } catch (...) {
    // Out of memory or a clock failure: the count is lost, the action goes on.
  }
}

UsageReporter* usageReporter() { return reporterSlot(); }

void installUsageReporter(std::unique_ptr<UsageReporter> reporter) {
  delete reporterSlot();
  reporterSlot() = reporter.release();
}

void flushUsageOnExit(std::function<void(bool mayExit)> answer) {
  static_cast<void>(flushThenAnswer(reporterSlot(), std::move(answer)));
}

}  // namespace velmora
