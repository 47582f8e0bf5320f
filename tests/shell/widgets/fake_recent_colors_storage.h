#pragma once

#include "app/shell/widgets/recent_colors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmora::testing {

// One profile's "recentColors" key in memory. Once closed (its profile's boxes were closed),
// any write is a test failure.
class FakeRecentColorsStorage : public RecentColorsStorage {
 public:
  explicit FakeRecentColorsStorage(std::vector<std::int64_t> stored = {}) : stored(std::move(stored)) {}

  std::vector<std::int64_t> readRecentColors() override {
    ++reads;
    return stored;
  }
  void writeRecentColors(const std::vector<std::int64_t>& colors) override {
    EXPECT_FALSE(closed) << "written into a closed profile";
    stored = colors;
    ++writes;
  }

  std::vector<std::int64_t> stored;
  int reads = 0;
  int writes = 0;
  bool closed = false;
};

// Makes pickers use a holder on `storage` while it lives, as the state container does for the
// open profile.
class ScopedRecentColors {
 public:
  explicit ScopedRecentColors(std::shared_ptr<FakeRecentColorsStorage> storage)
      : storage_(std::move(storage)), notifier_(std::make_shared<RecentColorsNotifier>(storage_)) {
    setRecentColorsProvider([notifier = notifier_] { return notifier; });
  }
  ~ScopedRecentColors() { setRecentColorsProvider(nullptr); }

  RecentColorsNotifier& notifier() { return *notifier_; }

 private:
  std::shared_ptr<FakeRecentColorsStorage> storage_;
  std::shared_ptr<RecentColorsNotifier> notifier_;
};

}  // namespace velmora::testing
