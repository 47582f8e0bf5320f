#pragma once

#include <string>
#include <string_view>

#include "app/data/accounts/account_store.h"

namespace velmora {

// Passwords shorter than this (in UTF-16 units, as typed) are refused everywhere.
inline constexpr std::size_t kMinimumAccountPasswordLength = 8;

// Throws AuthError "Account not found." when no entry has the id, and AuthError with
// `wrongPasswordMessage` when the password does not hash to the entry's hash. Changes nothing.
void checkAccountPassword(const AccountStore& store, const std::string& accountId, std::string_view password,
                          const std::string& wrongPasswordMessage);

// The rules of a password change, without changing anything: the length rule first, then
// AuthError "Your current password is wrong." when the current one does not match.
void checkPasswordChange(const AccountStore& store, std::string_view currentPassword, std::string_view newPassword,
                         const std::string& accountId);

// Gives the account a fresh salt and hash of the new password, unchecked; every other key of
// its entry and session.json stay as they are.
void replaceLocalPassword(const AccountStore& store, std::string_view newPassword, const std::string& accountId);

// Removes the account's entry and session.json once the password matches its hash.
void removeLocalAccount(const AccountStore& store, std::string_view password, const std::string& accountId);

}  // namespace velmora
