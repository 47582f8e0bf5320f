#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/model/usage/usage_counter.h"
#include "app/model/usage/usage_reporter.h"

namespace velmora::testing {

// A usage reporter in the container, as start-up puts the program's there, so that trackUsage
// counts; made before the container's first read of it. It points at baseAddress, by default an
// address that is never served.
class ScopedUsageReporter {
 public:
  explicit ScopedUsageReporter(StateContainer& container, std::string baseAddress = "http://127.0.0.1:9/sync",
                               UsageReporter::Clock clock = &DateTime::now)
      : reporter_(std::make_shared<UsageReporter>(std::move(baseAddress), std::move(clock))) {
    container.override(usageReporterProvider, [reporter = reporter_](Ref&) { return reporter; });
  }
  ScopedUsageReporter(const ScopedUsageReporter&) = delete;
  ScopedUsageReporter& operator=(const ScopedUsageReporter&) = delete;

  UsageReporter& reporter() const { return *reporter_; }

  // How often the name was counted since the test began; 0 when never.
  std::int64_t count(std::string_view name) const {
    for (const UsageCount& entry : reporter_->counts()) {
      if (entry.name == name) return entry.count;
    }
    return 0;
  }

 private:
  std::shared_ptr<UsageReporter> reporter_;
};

}  // namespace velmora::testing
