/*
 * Checks, replaces and removes the password entries of local accounts. Each operation reads the
 * whole accounts list afresh, finds the entry by id and, if it changes something, writes the whole
 * list back. Checking and replacing are separate calls: replaceLocalPassword tests neither the old
 * nor the new password, so checkPasswordChange has to run before it.
 */
#include "app/account/local/local_account_changes.h"

#include <algorithm>
#include <vector>

#include "app/account/local/local_accounts.h"
#include "app/data/password/auth_error.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// An entry with a missing or non-text id is passed over. The iterator points into the caller's
// vector and holds only until that vector is changed.
std::vector<Json>::iterator findEntryById(std::vector<Json>& entries, const std::string& accountId) {
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const Json& entry) {
    const auto id = entry.find("id");
    return id != entry.end() && id->is_string() && id->get_ref<const std::string&>() == accountId;
  });
  if (found == entries.end()) throw AuthError("Account not found.");
  return found;
}

// A missing or non-text "salt" or "hash" is a damaged entry, not a wrong password: at() raises
// nlohmann's error for it.
void requireMatchingHash(const AccountStore& store, const Json& entry, std::string_view password,
                         const std::string& wrongPasswordMessage) {
  const std::string& salt = entry.at("salt").get_ref<const std::string&>();
  const std::string& storedHash = entry.at("hash").get_ref<const std::string&>();
  if (!sameTextInConstantTime(store.hashing().hash(password, salt), storedHash)) {
    throw AuthError(wrongPasswordMessage);
  }
}

}  // namespace

void checkAccountPassword(const AccountStore& store, const std::string& accountId, std::string_view password,
                          const std::string& wrongPasswordMessage) {
  std::vector<Json> entries = store.readAccountsFile();
  requireMatchingHash(store, *findEntryById(entries, accountId), password, wrongPasswordMessage);
}

void checkPasswordChange(const AccountStore& store, std::string_view currentPassword, std::string_view newPassword,
                         const std::string& accountId) {
  // A short new password is refused before the file is read or anything is hashed.
  if (utf16Length(newPassword) < kMinimumAccountPasswordLength) {
    throw AuthError("Use at least 8 characters for your password.");
  }
  checkAccountPassword(store, accountId, currentPassword, "Your current password is wrong.");
}

void replaceLocalPassword(const AccountStore& store, std::string_view newPassword, const std::string& accountId) {
  std::vector<Json> entries = store.readAccountsFile();
  const auto entry = findEntryById(entries, accountId);
  // Working on a copy of the entry carries over the keys that are not set below.
  Json changed = *entry;
  const std::string salt = store.hashing().newSalt();
  changed["salt"] = salt;
  // Has to use the very salt stored above, or the new password would never match.
  changed["hash"] = store.hashing().hash(newPassword, salt);
  changed["iterations"] = kPasswordHashIterations;
  *entry = std::move(changed);
  store.writeAccountsFile(entries);
}

void removeLocalAccount(const AccountStore& store, std::string_view password, const std::string& accountId) {
  std::vector<Json> entries = store.readAccountsFile();
  const auto entry = findEntryById(entries, accountId);
  // Throws on a wrong password before anything is erased or written.
  requireMatchingHash(store, *entry, password, "Wrong password.");
  entries.erase(entry);
  store.writeAccountsFile(entries);
  // Comes last, so that if writing the list throws, the session is still there along with the
  // account.
  store.deleteSessionFile();
}

}  // namespace velmora
