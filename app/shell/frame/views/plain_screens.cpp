#include "app/shell/frame/views/plain_screens.h"

#include "app/account/auth/screens/views/auth_screen.h"
#include "app/account/auth/screens/views/data_error_screen.h"
#include "app/account/auth/screens/views/verify_email_screen.h"
#include "app/update/views/update_required_screen.h"

namespace velmora {

QWidget* makeUpdateRequiredScreen(const std::string& minimumVersion) {
  return new UpdateRequiredScreen(QString::fromStdString(minimumVersion));
}

QWidget* makeAuthScreen(StateContainer& container) { return new AuthScreen(container); }

QWidget* makeVerifyEmailScreen(StateContainer& container) { return new VerifyEmailScreen(container); }

QWidget* makeDataErrorScreen(StateContainer& container) { return new DataErrorScreen(container); }

}  // namespace velmora
