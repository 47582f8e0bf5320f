/*
 * Turns stored colour numbers into QColor and back, and does the luminance and blending arithmetic
 * that the theme code builds on. The functions keep no state.
 */
#include "app/theme/color_rules.h"

#include <algorithm>
#include <cmath>

namespace velmora {

QColor colorForIndex(std::int64_t value) {
  if (value < 0) return QColor::fromRgba(kNoColorGrey);
  // For example 14 % 12 = 2 gives the third entry, 0xFF10B981.
  if (value < 1000) return QColor::fromRgba(kColorPalette[static_cast<std::size_t>(value % 12)]);
  return colorFromArgb(value);
}

QColor colorFromArgb(std::int64_t argb) {
  // The mask drops the higher bits, so -1 becomes opaque white.
  return QColor::fromRgba(static_cast<QRgb>(static_cast<std::uint64_t>(argb) & 0xFFFFFFFFu));
}

std::int64_t argbOf(const QColor& color) { return static_cast<std::int64_t>(color.rgba()); }

namespace {

double linearised(double component) {
  return component <= 0.03928 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

double clamped(double value) { return std::clamp(value, 0.0, 1.0); }

}  // namespace

double relativeLuminance(const QColor& color) {
  // The colour may be held in another model, such as HSV, so it is converted before its components
  // are read.
  const QColor rgb = color.toRgb();
  return 0.2126 * linearised(rgb.redF()) + 0.7152 * linearised(rgb.greenF()) +
         0.0722 * linearised(rgb.blueF());
}

QColor contrastTextColor(const QColor& background) {
  return relativeLuminance(background) > 0.5 ? QColor::fromRgb(0x11, 0x11, 0x11) : QColor(Qt::white);
}

QColor lerpColor(const QColor& a, const QColor& b, double t) {
  const QColor x = a.toRgb();
  const QColor y = b.toRgb();
  // From 0.2 to 0.5 at t = 1.24: 0.2 · (−0.24) + 0.5 · 1.24 = 0.572.
  auto blend = [t](double from, double to) { return clamped(from * (1 - t) + to * t); };
  return QColor::fromRgbF(static_cast<float>(blend(x.redF(), y.redF())),
                          static_cast<float>(blend(x.greenF(), y.greenF())),
                          static_cast<float>(blend(x.blueF(), y.blueF())),
                          static_cast<float>(blend(x.alphaF(), y.alphaF())));
}

}  // namespace velmora
