#pragma once

namespace velmora {

class Ref;

// The shared initial values of plain counter and flag providers.
inline int initialZero(Ref&) { return 0; }
inline bool initialFalse(Ref&) { return false; }

}  // namespace velmora
