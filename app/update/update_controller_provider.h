#pragma once

#include "app/core/state_container.h"
#include "app/update/update_controller.h"

namespace velmora {

// The one update controller of the container: made at the first read (the root view's first
// look at the gate), which starts this run's version check, and kept until the process ends.
inline const NotifierProvider<UpdateController> updateControllerProvider{
    [](Ref& ref) {
      auto controller = std::make_unique<UpdateController>(builtInUpdateSettings());
      controller->followProfileOpens(ref.container());
      return controller;
    }};

inline const Provider<UpdatePhase> updatePhaseProvider{
    [](Ref& ref) { return ref.watch(updateControllerProvider).phase; }};

}  // namespace velmora
