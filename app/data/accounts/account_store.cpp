/*
 * Keeps the local accounts and the signed-in session as two JSON files in one data folder. The
 * session holds only a user id and times, so finding the signed-in account means reading that id
 * and then searching the account list for it. Changes to accounts read the whole list, edit its
 * JSON entries in memory and write it back whole, which preserves keys that this code does not
 * know. A password change stores the list before the session, so the session is not pointed at an
 * account whose write failed.
 */
#include "app/data/accounts/account_store.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/data/password/account_email.h"
#include "app/data/password/auth_error.h"
#include "app/platform/unicode_text.h"
#include "app/data/accounts/owner_only_file.h"
#include "app/platform/data_folder.h"
#include "app/platform/file_paths.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// One text field of the JSON object in a file: none when the file is missing, holds no object or
// the field is not text. Unreadable files and text that is not JSON throw.
std::optional<std::string> textFieldOfFile(const std::string& path, const char* key) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  // A parse error leaves through here, so the two session readers, which must not throw, wrap
  // their calls in a try block.
  const Json decoded = Json::parse(readWholeFile(path));
  if (!decoded.is_object()) return std::nullopt;
  const auto value = decoded.find(key);
  if (value == decoded.end() || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace

AccountStore::AccountStore() : AccountStore(resolveDataFolder()) {}

AccountStore::AccountStore(std::string dataFolder, PasswordHashing hashing)
    : dataFolder_(std::move(dataFolder)), hashing_(std::move(hashing)) {}

// Both files are named with "/" on every platform, unlike the profile folders.
std::string AccountStore::sessionFilePath() const { return dataFolder_ + "/session.json"; }
std::string AccountStore::accountsFilePath() const { return dataFolder_ + "/accounts.json"; }
// The temporary file sits beside the real one, so the final rename stays within one folder.
std::string AccountStore::temporaryAccountsFilePath() const { return accountsFilePath() + ".tmp"; }

void AccountStore::writeSession(const std::string& userId, const DateTime& since,
                                const std::optional<DateTime>& verifiedAt) const {
  createFolders(dataFolder_);
  Json session = {{"userId", userId}, {"since", since.toLocal().toIsoString()}};
  // Without a time the key is left out altogether, and readVerifiedAt then gives none.
  if (verifiedAt) session["verifiedAt"] = verifiedAt->toIsoString();
  writeOwnerOnlyFile(sessionFilePath(), session.dump());
}

void AccountStore::writeSessionFile(const std::string& userId,
                                    const std::optional<DateTime>& verifiedAt) const {
  writeSession(userId, DateTime::now(), verifiedAt);
}

void AccountStore::saveSessionNow(const std::string& userId) const {
  // One clock reading serves both times, so they cannot differ by the moment between two calls.
  const DateTime now = DateTime::now();
  writeSession(userId, now, now);
}

// A session file that is already missing is no error; remove just returns false, which is ignored.
void AccountStore::deleteSessionFile() const { std::filesystem::remove(sessionFilePath()); }

std::optional<DateTime> AccountStore::readVerifiedAt() const {
  try {
    const std::optional<std::string> verifiedAt = textFieldOfFile(sessionFilePath(), "verifiedAt");
    if (!verifiedAt) return std::nullopt;
    return DateTime::parse(*verifiedAt);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Account> AccountStore::currentSessionAccount() const {
  try {
    const std::optional<std::string> userId = textFieldOfFile(sessionFilePath(), "userId");
    if (!userId) return std::nullopt;
    // A session whose id is no longer in the list gives none. An unreadable account list ends in
    // the catch below with the same result.
    for (const Json& entry : readAccountsFile()) {
      if (hasAccountId(entry, *userId)) return accountFromJson(entry);
    }
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<Json> AccountStore::readAccountsFile() const {
  const std::string path = accountsFilePath();
  if (!std::filesystem::exists(path)) return {};
  const std::string text = readWholeFile(path);
  Json decoded;
  try {
    // Only broken JSON becomes the AuthError. The file was read before this try, so a failure to
    // read it keeps its own system error.
    decoded = Json::parse(text);
  } catch (const Json::parse_error&) {
    throw AuthError("Could not read your accounts.");
  }
  if (!decoded.is_array()) throw std::runtime_error("accounts.json holds no list of accounts.");
  std::vector<Json> entries;
  entries.reserve(decoded.size());
  for (Json& entry : decoded) {
    // One bad entry fails the whole read. Skipping it would lose it for good as soon as a caller
    // wrote the list back.
    if (!entry.is_object()) throw std::runtime_error("accounts.json holds an entry that is no object.");
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<Account> AccountStore::listAccounts() const {
  std::vector<Account> accounts;
  for (const Json& entry : readAccountsFile()) accounts.push_back(accountFromJson(entry));
  // Names that differ only in case, such as "Ann" and "ann", compare as equal, and the stable sort
  // leaves them in file order.
  std::stable_sort(accounts.begin(), accounts.end(), [](const Account& a, const Account& b) {
    return compareAccountNames(a, b) < 0;
  });
  return accounts;
}

void AccountStore::writeAccountsFile(const std::vector<Json>& entries) const {
  createFolders(dataFolder_);
  // Encoded before any file is touched, so a list that cannot be encoded changes nothing.
  const std::string text = Json(entries).dump();
  const std::string temporary = temporaryAccountsFilePath();
  // The text is flushed to disk under the temporary name before the rename puts it in place of the
  // old list.
  writeOwnerOnlyFile(temporary, text);
  std::filesystem::rename(temporary, accountsFilePath());
}

Account AccountStore::upsertAccountWithPassword(std::string_view email, std::string_view name,
                                                std::string_view password, bool saveSession) const {
  const std::string normalizedEmail = normalizeAccountEmail(email);
  std::vector<Json> entries = readAccountsFile();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const Json& entry) {
    return matchesAccountEmail(entry, normalizedEmail);
  });
  // A new salt is made on each call, so storing the same password again still replaces both salt
  // and hash.
  const std::string salt = hashing_.newSalt();
  const std::string hash = hashing_.hash(password, salt);
  const std::string trimmedName = trimWhiteSpace(name);

  Json entry;
  if (found == entries.end()) {
    // This single time gives both createdAt and the id, which is its microsecond count: one second
    // after the epoch would give "1000000".
    const DateTime now = DateTime::now();
    entry = accountToJson(Account({
        .id = std::to_string(now.microsecondsSinceEpoch()),
        .name = trimmedName.empty() ? normalizedEmail : trimmedName,
        .email = normalizedEmail,
        .createdAt = now,
        .emailConfirmed = true,
    }));
  } else {
    entry = *found;  // every other key, emailConfirmed and createdAt among them, stays
    if (!trimmedName.empty()) entry["name"] = trimmedName;
  }
  entry["salt"] = salt;
  entry["hash"] = hash;
  entry["iterations"] = kPasswordHashIterations;
  // Read before the write, so an entry that is no account fails the call without a change.
  Account account = accountFromJson(entry);

  // The iterator is still valid here because the list has not changed since the search. Appending
  // may invalidate it, so it is not used after that.
  if (found == entries.end()) {
    entries.push_back(std::move(entry));
  } else {
    *found = std::move(entry);
  }
  writeAccountsFile(entries);
  // No verifiedAt is passed, so the new session carries none until saveSessionNow or a later write
  // gives one.
  if (saveSession) writeSessionFile(account.id());
  return account;
}

void AccountStore::markEmailConfirmed(const std::string& accountId) const {
  std::vector<Json> entries = readAccountsFile();
  for (Json& entry : entries) {
    if (hasAccountId(entry, accountId)) entry["emailConfirmed"] = true;
  }
  writeAccountsFile(entries);
}

bool hasAccountId(const Json& entry, std::string_view id) {
  if (!entry.is_object()) return false;
  const auto value = entry.find("id");
  // Only text matches: an entry with the number 42 as its id is not found by "42".
  return value != entry.end() && value->is_string() && value->get_ref<const std::string&>() == id;
}

std::strong_ordering compareAccountNames(const Account& a, const Account& b) {
  return toLowerCase(a.name()) <=> toLowerCase(b.name());
}

}  // namespace velmora
