#pragma once

// What the start-up takes from shared views that are still on their way: the logo mark and the
// view that the root shows while the sign-in state is checked. Each is one function here, so
// that the views' arrival changes only its body.

class QWidget;

namespace velmora {

class StateContainer;

// The logo mark of the given side.
QWidget* makeAppLogo(int size);

// The application's root inside the container's scope.
QWidget* makeAppRoot(StateContainer& container);

}  // namespace velmora
