#pragma once

namespace velmora {

// What the top bar shows at a given bar width; evaluated at every layout.
struct TopBarLayout {
  static constexpr int kHeight = 52;
  static constexpr int kPadding = 16;

  bool showLabel = false;        // "New" beside the plus
  int searchWidth = 200;         // 200 to 620
  bool showProductWord = false;  // "velmora" beside the logo

  friend bool operator==(const TopBarLayout&, const TopBarLayout&) = default;
};

TopBarLayout topBarLayoutFor(int barWidth);

}  // namespace velmora
