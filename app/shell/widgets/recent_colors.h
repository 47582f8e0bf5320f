#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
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

// The colours picked last, newest first, without duplicates, at most ten. One holder belongs to
// one profile's storage: it reads the list when made and writes every push at once.
class RecentColorsNotifier {
 public:
  explicit RecentColorsNotifier(std::shared_ptr<RecentColorsStorage> storage);

  const std::vector<std::int64_t>& colors() const { return colors_; }
  void pushRecentColor(std::int64_t argb);

  using Listener = std::function<void()>;
  int listen(Listener listener);
  void unlisten(int id);

 private:
  std::shared_ptr<RecentColorsStorage> storage_;
  std::vector<std::int64_t> colors_;
  std::map<int, Listener> listeners_;
  int nextListener_ = 0;
};

// The list after a push: the colour first, then the old list without it, cut to ten.
std::vector<std::int64_t> withRecentColor(const std::vector<std::int64_t>& colors, std::int64_t argb);

// Which holder the pickers use: the state container's, which makes a new one (on the new
// profile's storage) whenever another profile opens. None while no profile is open.
using RecentColorsProvider = std::function<std::shared_ptr<RecentColorsNotifier>()>;
void setRecentColorsProvider(RecentColorsProvider provider);
std::shared_ptr<RecentColorsNotifier> currentRecentColors();

}  // namespace velmora
