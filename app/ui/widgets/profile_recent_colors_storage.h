#pragma once

#include <cstdint>
#include <vector>

#include "app/ui/widgets/recent_colors.h"

namespace velmora {

// The recent colours of the open profile, under "recentColors" in its ui_state box, as an
// integer list. The box is looked up at every call and only while it is open, so a holder left
// from a previous profile never writes into that profile's closed box.
class ProfileRecentColorsStorage final : public RecentColorsStorage {
 public:
  std::vector<std::int64_t> readRecentColors() override;
  void writeRecentColors(const std::vector<std::int64_t>& colors) override;
};

}  // namespace velmora
