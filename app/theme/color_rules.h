#pragma once

#include <QColor>

#include <array>
#include <cstdint>

namespace velmora {

// Stored colour numbers of the records: below 0 the neutral grey, 0 to 999 an entry of the
// 12-colour palette (modulo 12), 1000 and above the ARGB value itself.
inline constexpr std::array<QRgb, 12> kColorPalette = {
    0xFF8B5CF6, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B, 0xFF06B6D4, 0xFFEF4444,
    0xFFEC4899, 0xFF8B5CF6, 0xFF6366F1, 0xFF14B8A6, 0xFFF97316, 0xFF84CC16,
};
inline constexpr QRgb kNoColorGrey = 0xFF6B7280;

QColor colorForIndex(std::int64_t value);

// The colour whose ARGB value is the low 32 bits of `argb`.
QColor colorFromArgb(std::int64_t argb);
// The colour as a 32-bit ARGB value (alpha in bits 24 to 31).
std::int64_t argbOf(const QColor& color);

// WCAG 2 relative luminance of the colour's sRGB components (alpha is ignored).
double relativeLuminance(const QColor& color);

// #111111 on a background brighter than luminance 0.5, else white.
QColor contrastTextColor(const QColor& background);

// Component-wise blend a·(1−t) + b·t of alpha, red, green and blue, each clamped to 0..1, so a
// factor above 1 extrapolates past b until a component reaches its limit.
QColor lerpColor(const QColor& a, const QColor& b, double t);

// The same colour value: ARGB compared at 8 bits per component.
inline bool sameColor(const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); }

}  // namespace velmora
