#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// What a client does with its active items.
enum class PeerActivity { selected, dragging, editing };

// The activity's name on the wire.
const char* peerActivityName(PeerActivity activity);
// The activity of a wire name; none for any other text.
std::optional<PeerActivity> peerActivityNamed(std::string_view name);

}  // namespace velmora
