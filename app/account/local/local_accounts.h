#pragma once

#include <string_view>

#include "app/data/accounts/account_store.h"
#include "app/data/records/account.h"

namespace velmora {

// The local sign-in: the entry whose e-mail equals the trimmed, lower-cased identifier, when the
// password hashes to its stored hash. Entries are never found by name. With staySignedIn the
// session names the account (no verifiedAt), otherwise session.json goes. Throws AuthError
// "Wrong email or password." for an unknown e-mail or a wrong password, both after one full hash.
Account checkLocalPassword(const AccountStore& store, std::string_view identifier, std::string_view password,
                           bool staySignedIn);

// The local sign-up: a new unconfirmed account. Throws AuthError for the first rule the input
// breaks (name, e-mail, password length, name or e-mail taken); nothing is written before every
// rule passed. The password is taken exactly as typed.
Account createLocalAccount(const AccountStore& store, std::string_view email, std::string_view name,
                           std::string_view password, bool staySignedIn);

// True when both texts are equal; the time taken does not depend on where they differ.
bool sameTextInConstantTime(std::string_view a, std::string_view b);

// The length of UTF-8 text in UTF-16 code units, as a typed password is measured.
std::size_t utf16Length(std::string_view utf8);

}  // namespace velmora
