#pragma once

#include <QColor>

namespace velmora {

// Conflicts are marked in amber on every preset.
inline const QColor kAmber{0xF5, 0x9E, 0x0B};

}  // namespace velmora
