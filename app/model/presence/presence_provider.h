#pragma once

#include <memory>

#include "app/core/state_container.h"
#include "app/model/presence/presence_notifier.h"

namespace velmora {

// The other clients' presence, one holder for the whole life of the container: it watches no
// storage generation, so signing out or opening another profile keeps it.
inline const NotifierProvider<PresenceNotifier> presenceProvider{
    [](Ref&) { return std::make_unique<PresenceNotifier>(); }};

}  // namespace velmora
