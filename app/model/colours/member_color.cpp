/*
 * Gives each user a repeatable colour, by list position or by a hash of the id.
 */
#include "app/model/colours/member_color.h"

#include <algorithm>

#include "app/data/records/space.h"

namespace velmora {

std::uint32_t stableTextHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    // Without the cast, a signed char such as 0xC3 would widen to 0xFFFFFFC3 and change the hash.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

QColor memberColor(const Space& space, std::string_view userId) {
  const auto& members = space.members();
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Colours repeat after six members: the seventh, at i = 6, gets entry 0.
    if (members[i].id() == userId) return QColor::fromRgba(kMemberPalette[i % kMemberPalette.size()]);
  }
  return QColor::fromRgba(kMemberPalette[stableTextHash(userId) % kMemberPalette.size()]);
}

QColor mutedMemberColor(const QColor& color) {
  const QColor hsl = color.toHsl();
  const float saturation = std::clamp(hsl.hslSaturationF() * 0.62f, 0.0f, 1.0f);
  return QColor::fromHslF(hsl.hslHueF(), saturation, 0.44f, hsl.alphaF());
}

}  // namespace velmora
