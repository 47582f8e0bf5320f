/*
 * Converts colours to and from hex text and between RGB and the hue, saturation and value terms of
 * the picker. Both HSV directions work by sectors of 60 degrees, and toColor() rounds back to
 * 8-bit components.
 */
#include "app/ui/widgets/color_hex.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace velmora {

QString colorToHex(const QColor& color) {
  const QColor rgb = color.toRgb();
  return QStringLiteral("#%1%2%3")
      .arg(rgb.red(), 2, 16, QLatin1Char('0'))
      .arg(rgb.green(), 2, 16, QLatin1Char('0'))
      .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

std::optional<QColor> parseHexColor(const QString& text) {
  QString digits = text.trimmed();
  if (digits.startsWith(QLatin1Char('#'))) digits.remove(0, 1);
  digits = digits.toUpper();
  static const QRegularExpression hex(QStringLiteral("^[0-9A-F]+$"));
  // An empty text fails here too, since the pattern asks for at least one digit.
  if (!hex.match(digits).hasMatch()) return std::nullopt;
  if (digits.size() == 3) {
    QString doubled;
    for (QChar c : digits) doubled += QString(2, c);
    digits = doubled;
  }
  // Three digits have become six by now, so both short forms get their full alpha here; eight
  // digits bring their own.
  if (digits.size() == 6) digits.prepend(QStringLiteral("FF"));
  if (digits.size() != 8) return std::nullopt;
  return QColor::fromRgba(digits.toUInt(nullptr, 16));
}

HsvColor HsvColor::fromColor(const QColor& color) {
  // Computed from the 8-bit components, so a colour that went through hex comes back the same.
  const QColor rgb = color.toRgb();
  const double r = rgb.red() / 255.0;
  const double g = rgb.green() / 255.0;
  const double b = rgb.blue() / 255.0;
  const double max = std::max({r, g, b});
  const double delta = max - std::min({r, g, b});
  double hue = 0;
  // Greys have no spread between the components, so they keep hue 0 and skip the division by zero.
  if (delta > 0) {
    if (max == r) {
      hue = 60 * std::fmod((g - b) / delta, 6.0);
    } else if (max == g) {
      hue = 60 * ((b - r) / delta + 2);
    } else {
      hue = 60 * ((r - g) / delta + 4);
    }
  }
  // Only the red sector can go negative: 255, 0, 128 gives about -30, which becomes 330.
  if (hue < 0) hue += 360;
  // Black has a maximum of 0 and gets saturation 0 instead of a division by zero.
  return {rgb.alpha() / 255.0, hue, max == 0 ? 0 : delta / max, max};
}

QColor HsvColor::toColor() const {
  const double chroma = value * saturation;
  // Hue 360 folds back to 0, so both ends of the range give red.
  const double h = std::fmod(hue, 360.0) / 60.0;
  // The second strongest component rises and falls within each pair of sectors. Hue 30 gives h =
  // 0.5 and half the chroma, so at full saturation and value the result is 255, 128, 0.
  const double secondary = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (h < 1) {
    r = chroma, g = secondary;
  } else if (h < 2) {
    r = secondary, g = chroma;
  } else if (h < 3) {
    g = chroma, b = secondary;
  } else if (h < 4) {
    g = secondary, b = chroma;
  } else if (h < 5) {
    r = secondary, b = chroma;
  } else {
    r = chroma, b = secondary;
  }
  // The same amount is added to all three components, so the strongest one reaches the value.
  const double m = value - chroma;
  auto byte = [](double component) { return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255)); };
  return QColor(byte(r + m), byte(g + m), byte(b + m), byte(alpha));
}

}  // namespace velmora
