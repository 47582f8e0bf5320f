#include "runner/windows/window_geometry.h"

namespace velmora::runner {

PhysicalRect physicalWindowRect(LogicalPoint origin, LogicalSize size, unsigned dpi) {
  const double scale = static_cast<double>(dpi) / baseDpi;
  const auto scaled = [scale](int logical) { return static_cast<int>(logical * scale); };
  return {scaled(origin.x), scaled(origin.y), scaled(size.width), scaled(size.height)};
}

}  // namespace velmora::runner
