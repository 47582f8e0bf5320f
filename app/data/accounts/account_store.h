#pragma once

#include <compare>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/password/password_hash.h"
#include "app/data/records/account.h"
#include "app/data/records/date_time.h"

namespace velmora {

// How the store makes a password's salt and hash. Tests give a cheaper hash than the real
// 150000 rounds; the program always uses the defaults.
struct PasswordHashing {
  std::function<std::string()> newSalt = newPasswordSalt;
  std::function<std::string(std::string_view password, std::string_view salt)> hash = hashPassword;
};

// The two account files of the data folder, outside every profile: session.json names the
// account that stays signed in, accounts.json lists every local account with its password hash.
// Every call reads its file anew and completes before it returns; nothing is cached.
// accounts.json is replaced through a rename of "accounts.json.tmp", so a failed or interrupted
// write leaves the previous list whole. session.json is rewritten in place.
class AccountStore {
 public:
  // On the data folder of this run (resolveDataFolder).
  AccountStore();
  explicit AccountStore(std::string dataFolder, PasswordHashing hashing = {});

  const std::string& dataFolder() const { return dataFolder_; }
  // The salt and hash makers of this store, for every check and change of a password.
  const PasswordHashing& hashing() const { return hashing_; }
  std::string sessionFilePath() const;
  std::string accountsFilePath() const;
  std::string temporaryAccountsFilePath() const;

  // {"userId", "since": now, "verifiedAt" when given}, both times as local ISO text.
  void writeSessionFile(const std::string& userId,
                        const std::optional<DateTime>& verifiedAt = std::nullopt) const;
  // The session with "since" and "verifiedAt" both the time of the call.
  void saveSessionNow(const std::string& userId) const;
  void deleteSessionFile() const;

  // These two never throw: anything unreadable, missing or of the wrong kind gives none.
  std::optional<DateTime> readVerifiedAt() const;
  std::optional<Account> currentSessionAccount() const;

  // The entries of accounts.json (empty when the file is missing). Text that is not JSON throws
  // AuthError "Could not read your accounts."; JSON that is not a list of objects, and files that
  // cannot be read, throw their own errors.
  std::vector<nlohmann::ordered_json> readAccountsFile() const;
  // Every entry as an Account, ordered by compareAccountNames.
  std::vector<Account> listAccounts() const;
  void writeAccountsFile(const std::vector<nlohmann::ordered_json>& entries) const;

  // Stores a fresh salt and hash of the password for the account with that e-mail (trimmed and
  // lower-cased), creating a confirmed account when there is none. A blank name keeps the stored
  // name, or names a new account by its e-mail. With saveSession the session names the account.
  Account upsertAccountWithPassword(std::string_view email, std::string_view name,
                                    std::string_view password, bool saveSession = true) const;
  // Sets "emailConfirmed" on every entry with that id and rewrites the list, also when none has.
  void markEmailConfirmed(const std::string& accountId) const;

 private:
  void writeSession(const std::string& userId, const DateTime& since,
                    const std::optional<DateTime>& verifiedAt) const;

  std::string dataFolder_;
  PasswordHashing hashing_;
};

// True for an entry whose "id" is that text.
bool hasAccountId(const nlohmann::ordered_json& entry, std::string_view id);

// The order of account lists: the lower-cased names compared as text.
std::strong_ordering compareAccountNames(const Account& a, const Account& b);

}  // namespace velmora
