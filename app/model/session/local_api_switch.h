#pragma once

#include <memory>

#include "app/core/state_container.h"
#include "app/model/interfaces/unlinked_interface.h"

namespace velmora {

// Starts and stops the loopback API as profiles open and close; the API itself does it.
class LocalApiSwitch {
 public:
  virtual ~LocalApiSwitch() = default;
  // Runs the API when the open profile wants it, stops it otherwise.
  virtual void applySetting() = 0;
  virtual void stop() = 0;
};

// Switches nothing (a program without the local API); see unlinked_interface.h.
class UnlinkedLocalApiSwitch final : public LocalApiSwitch {
 public:
  void applySetting() override { warning_.warnOnce(); }
  void stop() override { warning_.warnOnce(); }

 private:
  UnlinkedWarning warning_{"LocalApiSwitch"};
};

// The shell puts the API's switch here (linkLocalApi).
inline const Provider<std::shared_ptr<LocalApiSwitch>> localApiSwitchProvider{
    [](Ref&) -> std::shared_ptr<LocalApiSwitch> { return std::make_shared<UnlinkedLocalApiSwitch>(); }};

inline LocalApiSwitch& localApiSwitch(StateContainer& container) { return *container.read(localApiSwitchProvider); }

}  // namespace velmora
