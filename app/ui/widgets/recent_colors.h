#pragma once

#include "app/core/state_container.h"
#include "app/data/providers/core_providers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

inline constexpr std::size_t kMaxRecentColors = 10;

// Where one profile keeps its recent colours: the ui_state key "recentColors", a list of ARGB
// integers. Reading a missing key gives an empty list.
class RecentColorsStorage {
 public:
  virtual ~RecentColorsStorage() = default;
  virtual std::vector<std::int64_t> readRecentColors() = 0;
  virtual void writeRecentColors(const std::vector<std::int64_t>& colors) = 0;
};

// No profile open: nothing stored, nothing kept.
class NoProfileRecentColorsStorage final : public RecentColorsStorage {
 public:
  std::vector<std::int64_t> readRecentColors() override { return {}; }
  void writeRecentColors(const std::vector<std::int64_t>&) override {}
};

// The colours picked last, newest first, without duplicates, at most ten. One holder belongs to
// one profile's storage: it reads the list when made and writes every push at once.
class RecentColorsNotifier : public Notifier<std::vector<std::int64_t>> {
 public:
  explicit RecentColorsNotifier(std::shared_ptr<RecentColorsStorage> storage);

  void pushRecentColor(std::int64_t argb);

 private:
  std::shared_ptr<RecentColorsStorage> storage_;
};

// The list after a push: the colour first, then the old list without it, cut to ten.
std::vector<std::int64_t> withRecentColor(const std::vector<std::int64_t>& colors, std::int64_t argb);

// The storage of the open profile: every profile open gives a new holder on the new profile's
// box, and the old holder is dropped.
std::shared_ptr<RecentColorsStorage> makeProfileRecentColorsStorage();

inline const Provider<std::shared_ptr<RecentColorsStorage>> recentColorsStorageProvider{
    [](Ref& ref) -> std::shared_ptr<RecentColorsStorage> {
      ref.watch(storageGenerationProvider);
      return makeProfileRecentColorsStorage();
    }};

inline const NotifierProvider<RecentColorsNotifier> recentColorsProvider{[](Ref& ref) {
  return std::make_unique<RecentColorsNotifier>(ref.watch(recentColorsStorageProvider));
}};

}  // namespace velmora
