#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/model/usage/usage_counter.h"
#include "app/model/usage/usage_reporter.h"

namespace velmora::testing {

// A usage reporter in the process's slot for one test, so that trackUsage counts; the slot is
// empty again afterwards. It points at baseAddress, by default an address that is never served.
class ScopedUsageReporter {
 public:
  explicit ScopedUsageReporter(std::string baseAddress = "http://127.0.0.1:9/sync",
                               UsageReporter::Clock clock = &DateTime::now) {
    auto reporter = std::make_unique<UsageReporter>(std::move(baseAddress), std::move(clock));
    reporter_ = reporter.get();
    installUsageReporter(std::move(reporter));
  }
  ~ScopedUsageReporter() { installUsageReporter(nullptr); }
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
  UsageReporter* reporter_;
};

}  // namespace velmora::testing
