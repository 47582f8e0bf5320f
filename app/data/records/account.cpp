/*
 * Turns an account into its JSON entry and back, using the same five keys both ways.
 */
#include "app/data/records/account.h"

#include "app/data/records/json_fields.h"

namespace velmora {

Json accountToJson(const Account& account) {
  return {
      {"id", account.id()},
      {"name", account.name()},
      {"email", account.email()},
      {"createdAt", jsonDateTime(account.createdAt())},
      {"emailConfirmed", account.emailConfirmed()},
  };
}

Account accountFromJson(const Json& json) {
  const JsonFields in(json);
  // The fields are read in the order written here, so the first required one that cannot be read
  // decides the error.
  return Account({
      .id = in.requiredText("id"),
      .name = in.requiredText("name"),
      .email = in.textOr("email", ""),
      .createdAt = in.requiredDateTime("createdAt"),
      .emailConfirmed = in.flagOr("emailConfirmed", true),
  });
}

}  // namespace velmora
