#pragma once

namespace velmora {

// What a member's drawn pointer remembers between builds: whether the local pointer rests on
// its avatar row, which shows the name tag. Off at start, so the tag waits for the pointer.
struct PeerCursorViewState {
  bool hovered = false;
};

}  // namespace velmora
