#pragma once

#include "app/core/state_container.h"
#include "app/ui/widgets/recent_colors.h"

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

// Stands in for the storage generation: raised after each profile open.
inline const StateProvider<int> testGenerationProvider{[](Ref&) { return 0; }};

// Profiles by generation: the container serves the storage of the current one, as the ui_state
// accessors do for the open profile.
struct FakeProfiles {
  std::vector<std::shared_ptr<FakeRecentColorsStorage>> storages{std::make_shared<FakeRecentColorsStorage>()};

  void serve(StateContainer& container) {
    container.override(recentColorsStorageProvider, [this](Ref& ref) -> std::shared_ptr<RecentColorsStorage> {
      return storages.at(static_cast<std::size_t>(ref.watch(testGenerationProvider)));
    });
  }
  // Closes the current profile and opens a new one holding `stored`.
  void openAnother(StateContainer& container, std::vector<std::int64_t> stored) {
    storages.back()->closed = true;
    storages.push_back(std::make_shared<FakeRecentColorsStorage>(std::move(stored)));
    container.notifier(testGenerationProvider).update([](int g) { return g + 1; });
  }
};

}  // namespace velmora::testing
