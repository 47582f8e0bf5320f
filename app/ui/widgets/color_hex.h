#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace velmora {

// "#" and six upper-case hex digits of red, green and blue; alpha is not shown.
QString colorToHex(const QColor& color);

// A colour typed as hex: blanks around and one leading "#" are dropped; three digits double
// each (F80 is FF8800), six are RGB at full alpha, eight are AARRGGBB. Anything else is none.
std::optional<QColor> parseHexColor(const QString& text);

// A colour in the picker's terms: alpha, hue 0 to 360, saturation and value 0 to 1.
struct HsvColor {
  double alpha = 1;
  double hue = 0;
  double saturation = 0;
  double value = 0;

  static HsvColor fromColor(const QColor& color);
  QColor toColor() const;
};

}  // namespace velmora
