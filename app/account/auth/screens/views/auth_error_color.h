#pragma once

#include <QColor>

namespace velmora {

// The red of errors on the sign-in screens, the same on every preset.
inline QColor authErrorColor() { return QColor(0xEF, 0x44, 0x44); }

}  // namespace velmora
