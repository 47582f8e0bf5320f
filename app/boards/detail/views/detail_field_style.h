#pragma once

#include <QString>

class QWidget;

namespace velmora {

// The look every text field of the task detail shares: filled with the input colour, a 1 px
// outline that turns to the accent while focused, the hint in the muted colour at 13 px. Works
// on QLineEdit and QPlainTextEdit and follows theme changes.
class DetailFieldStyle {
 public:
  static void apply(QWidget* field, const QString& hint, int radius = 8);
};

}  // namespace velmora
