#pragma once

#include <QColor>

#include <array>
#include <cstdint>
#include <string_view>

namespace velmora {

class Space;

// The colours that mark a team member's doings on shared boards and canvases.
inline constexpr std::array<QRgb, 6> kMemberPalette = {
    0xFFF472B6, 0xFF22D3EE, 0xFFA3E635, 0xFF60A5FA, 0xFFFACC15, 0xFF2DD4BF,
};

// 32-bit FNV-1a over the UTF-8 bytes. Every client must give a member outside the member list
// the same colour, so this must not depend on the process, the machine or the library build
// (std::hash and qHash are seeded or implementation-defined).
std::uint32_t stableTextHash(std::string_view text);

// The palette entry at the member's position in the space's member list (modulo 6); a user
// missing from the list gets the entry of stableTextHash(userId) modulo 6.
QColor memberColor(const Space& space, std::string_view userId);

// The softer shade avatars use: HSL saturation × 0.62, lightness 0.44.
QColor mutedMemberColor(const QColor& color);

}  // namespace velmora
