/*
 * Signs local accounts in and up against the store's accounts list. Both paths normalize the
 * e-mail, read the list, work with a salted hash of the password and finish by writing or deleting
 * the session. Input errors leave as AuthError before anything is written, so a failed attempt
 * leaves an existing session alone. The two text helpers at the end of the helpers also serve the
 * password changes.
 */
#include "app/account/local/local_accounts.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "app/account/local/local_account_changes.h"
#include "app/data/password/account_email.h"
#include "app/data/password/auth_error.h"
#include "app/platform/unicode_text.h"
#include "app/data/records/date_time.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kWrongPassword = "Wrong email or password.";

// A missing or non-text "salt" or "hash" is a damaged file, not a wrong password; at() and
// get_ref() raise nlohmann's errors for it, which the controller reports as unexpected.
const std::string& textField(const Json& entry, const char* key) {
  return entry.at(key).get_ref<const std::string&>();
}

// Not staying signed in also deletes a session left from an earlier sign-in.
void keepOrDropSession(const AccountStore& store, const std::string& accountId, bool staySignedIn) {
  if (staySignedIn) {
    store.writeSessionFile(accountId);
  } else {
    store.deleteSessionFile();
  }
}

bool looksLikeEmail(const std::string& email) {
  static const std::regex pattern(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
  return std::regex_match(email, pattern);
}

// Expects lowerName already trimmed and lower-cased, so a stored "Anna" blocks a new " anna ". An
// entry without a text name can clash by e-mail only.
bool isTaken(const Json& entry, const std::string& email, const std::string& lowerName) {
  if (matchesAccountEmail(entry, email)) return true;
  const auto name = entry.find("name");
  return name != entry.end() && name->is_string() && toLowerCase(name->get_ref<const std::string&>()) == lowerName;
}

}  // namespace

// Gathers the differing bits of all bytes with OR and looks at them only after the loop; leaving
// at the first difference would show in the time how much of the text was right.
bool sameTextInConstantTime(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

// Counts lead bytes and skips the rest: "é" has two bytes and counts 1, an emoji of four bytes
// counts 2. Four such emoji therefore reach the minimum of 8.
std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte belongs to the unit before
    units += byte >= 0xF0 ? 2 : 1;         // four-byte sequences need a surrogate pair
  }
  return units;
}

Account checkLocalPassword(const AccountStore& store, std::string_view identifier, std::string_view password,
                           bool staySignedIn) {
  const std::string email = normalizeAccountEmail(identifier);
  const std::vector<Json> entries = store.readAccountsFile();
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const Json& entry) { return matchesAccountEmail(entry, email); });
  const PasswordHashing& hashing = store.hashing();
  if (found == entries.end()) {
    // The same long hash as for a known e-mail, so the time does not tell which e-mails exist.
    static_cast<void>(hashing.hash(password, hashing.newSalt()));
    throw AuthError(kWrongPassword);
  }
  const std::string& salt = textField(*found, "salt");
  const std::string& storedHash = textField(*found, "hash");
  if (!sameTextInConstantTime(hashing.hash(password, salt), storedHash)) throw AuthError(kWrongPassword);

  // The entry is turned into an Account before the session is touched, so an entry that cannot be
  // read throws with the session unchanged.
  Account account = accountFromJson(*found);
  keepOrDropSession(store, account.id(), staySignedIn);
  return account;
}

// Runs the checks that need only the input first, then reads the list for the check on duplicates.
Account createLocalAccount(const AccountStore& store, std::string_view email, std::string_view name,
                           std::string_view password, bool staySignedIn) {
  const std::string trimmedName = trimWhiteSpace(name);
  if (trimmedName.empty()) throw AuthError("Please enter a name.");
  const std::string normalizedEmail = normalizeAccountEmail(email);
  if (!looksLikeEmail(normalizedEmail)) throw AuthError("Please enter a valid email address.");
  if (utf16Length(password) < kMinimumAccountPasswordLength) {
    throw AuthError("Use at least 8 characters for your password.");
  }
  std::vector<Json> entries = store.readAccountsFile();
  const std::string lowerName = toLowerCase(trimmedName);
  if (std::any_of(entries.begin(), entries.end(),
                  [&](const Json& entry) { return isTaken(entry, normalizedEmail, lowerName); })) {
    throw AuthError("That name or email is already in use.");
  }

  const DateTime now = DateTime::now();
  // The id is the creation time in microseconds as decimal text, taken from the same moment as
  // createdAt.
  Account account({.id = std::to_string(now.microsecondsSinceEpoch()),
                   .name = trimmedName,
                   .email = normalizedEmail,
                   .createdAt = now,
                   .emailConfirmed = false});
  const PasswordHashing& hashing = store.hashing();
  Json entry = accountToJson(account);
  const std::string salt = hashing.newSalt();
  // Salt, hash and iterations go into the JSON entry only; the returned Account is built without
  // them.
  entry["salt"] = salt;
  entry["hash"] = hashing.hash(password, salt);
  entry["iterations"] = kPasswordHashIterations;
  entries.push_back(std::move(entry));
  // Written before the session, so that if this throws no session names an account that was not
  // stored.
  store.writeAccountsFile(entries);
  keepOrDropSession(store, account.id(), staySignedIn);
  return account;
}

}  // namespace velmora
