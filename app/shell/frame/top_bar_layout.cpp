/*
 * Derives the layout from the width between the paddings: a 1000 px bar leaves 968, which shows
 * both texts and gives the search 368.
 */
#include "app/shell/frame/top_bar_layout.h"

#include <algorithm>

namespace velmora {

TopBarLayout topBarLayoutFor(int barWidth) {
  const int available = barWidth - 2 * TopBarLayout::kPadding;
  return TopBarLayout{.showLabel = available >= 700,
                      .searchWidth = std::clamp(available - 600, 200, 620),
                      .showProductWord = available >= 820};
}

}  // namespace velmora
