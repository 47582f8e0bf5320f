#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The sign-in screen's form: sign-up or sign-in, or not yet chosen by the user.
enum class AuthMode { notChosen, signUp, signIn };

// Not yet chosen counts as sign-up on a computer without local accounts, else as sign-in.
AuthMode effectiveAuthMode(AuthMode chosen, bool hasLocalAccounts);

// The text that stops a submit before the controller sees it, or none. The terms come first, so
// with both wrong only the terms message shows; a sign-in has nothing to check here.
std::optional<std::string> authFormRefusal(AuthMode mode, bool termsAccepted, std::string_view password,
                                           std::string_view repeatedPassword);

// What the code field keeps of a typed or pasted text: its ASCII digits, at most six. The
// non-digits go first, so a pasted "12 34 56" keeps all six digits.
std::string emailCodeDigits(std::string_view typed);
inline constexpr std::size_t kEmailCodeLength = 6;

// The service's pages that the terms row links to.
std::string termsPageAddress(const std::string& serviceBase);
std::string privacyPageAddress(const std::string& serviceBase);

}  // namespace velmora
