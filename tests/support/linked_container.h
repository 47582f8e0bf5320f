#pragma once

#include "app/core/state_container.h"
#include "app/shell/links/feature_links.h"

namespace velmora::testing {

// A state container with every feature behind the interfaces the others use, as the program
// links its own: pages that send presence, sign in or host another feature's views see the real
// partner. Programs that use it link velmora_feature_links.
class LinkedContainer : public StateContainer {
 public:
  LinkedContainer() { linkFeatures(*this); }
};

}  // namespace velmora::testing
