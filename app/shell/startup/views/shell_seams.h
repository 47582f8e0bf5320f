#pragma once

// What the start-up takes from subsystems that are still on their way: the state container,
// the logo mark and the view that the root shows while the sign-in state is checked. Each is
// one function here, so that its owner's arrival changes only its body.

#include <memory>

class QWidget;

namespace velmora {

// A state container: no parent, no overrides, no observers.
struct AppStateContainer;
std::shared_ptr<AppStateContainer> createStateContainer();

// The logo mark of the given side.
QWidget* makeAppLogo(int size);

// The application's root inside the container's scope.
QWidget* makeAppRoot(AppStateContainer& container);

}  // namespace velmora
