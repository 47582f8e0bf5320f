#pragma once

#include <QColor>
#include <QRgb>
#include <array>
#include <cstdint>

namespace velmora {

// The accents the appearance page offers as swatches, in their order.
inline constexpr std::array<QRgb, 5> accentChoices = {0xFF8B5CF6, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B, 0xFFEF4444};

// The WCAG contrast ratio of two colours, from 1 (equal luminance) to 21 (black on white); the
// order of the two does not matter.
double contrastRatio(const QColor& a, const QColor& b);

// A ratio that reaches the minimum passes, also when it equals it exactly.
inline bool passesContrast(double ratio, double minimum) { return ratio >= minimum; }

}  // namespace velmora
