#pragma once

#include <QString>

class QWidget;

namespace velmora {

// The look every text field of the task detail shares: filled with the input colour, a 1 px
// outline that turns to the accent while focused, the hint at 13 px. Works on QLineEdit and
// QPlainTextEdit and follows theme changes. The style sheet draws the hint in the text colour
// at half strength (Qt 6.4 style sheets offer no own hint colour).
class DetailFieldStyle {
 public:
  static void apply(QWidget* field, const QString& hint, int radius = 8);
};

}  // namespace velmora
