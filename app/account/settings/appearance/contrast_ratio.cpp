/*
 * Divides the lighter luminance by the darker, each raised by 0.05, so that black never makes the
 * divisor zero.
 */
#include "app/account/settings/appearance/contrast_ratio.h"

#include <algorithm>

#include "app/theme/color_rules.h"

namespace velmora {

double contrastRatio(const QColor& a, const QColor& b) {
  const double first = relativeLuminance(a);
  const double second = relativeLuminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace velmora
