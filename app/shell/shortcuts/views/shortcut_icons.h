#pragma once

#include <QChar>
#include <QColor>

namespace velmora {

// Glyphs of the bundled icon font that the editor draws.
inline constexpr QChar kRotateIcon{0xE148};   // rotate-ccw: reset
inline constexpr QChar kSearchIcon{0xE151};   // search
inline constexpr QChar kWarningIcon{0xE193};  // triangle-alert

// Conflicts are marked in amber.
inline const QColor kAmber{0xF5, 0x9E, 0x0B};

}  // namespace velmora
