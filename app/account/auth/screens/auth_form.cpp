/*
 * Holds the form's rules as plain functions of their arguments, without widgets or stored state,
 * so the screen can ask them again at each refresh or submit.
 */
#include "app/account/auth/screens/auth_form.h"

namespace velmora {

AuthMode effectiveAuthMode(AuthMode chosen, bool hasLocalAccounts) {
  if (chosen != AuthMode::notChosen) return chosen;
  return hasLocalAccounts ? AuthMode::signIn : AuthMode::signUp;
}

std::optional<std::string> authFormRefusal(AuthMode mode, bool termsAccepted, std::string_view password,
                                           std::string_view repeatedPassword) {
  if (mode != AuthMode::signUp) return std::nullopt;
  if (!termsAccepted) return std::string("Please accept the Terms of Service and the Privacy Policy.");
  // Two empty passwords match and pass this check.
  if (password != repeatedPassword) return std::string("The two passwords do not match.");
  return std::nullopt;
}

std::string emailCodeDigits(std::string_view typed) {
  std::string digits;
  for (const char c : typed) {
    // The limit counts the digits kept, not the characters typed: "12a34567" gives "123456", and
    // the 7 is dropped.
    if (c >= '0' && c <= '9' && digits.size() < kEmailCodeLength) digits.push_back(c);
  }
  return digits;
}

std::string termsPageAddress(const std::string& serviceBase) { return serviceBase + "/terms.php"; }

std::string privacyPageAddress(const std::string& serviceBase) { return serviceBase + "/privacy.php"; }

}  // namespace velmora
