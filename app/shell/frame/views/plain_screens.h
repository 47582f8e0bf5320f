#pragma once

#include <QWidget>
#include <string>

namespace velmora {

class StateContainer;

// The screens of the plain application, one factory each.
QWidget* makeUpdateRequiredScreen(const std::string& minimumVersion);
QWidget* makeAuthScreen(StateContainer& container);
QWidget* makeVerifyEmailScreen(StateContainer& container);
QWidget* makeDataErrorScreen(StateContainer& container);

}  // namespace velmora
