/*
 * Looking up an account means normalising the wanted e-mail once, then testing entries against it;
 * a stored e-mail is lower-cased here but not trimmed, so blanks around it prevent a match.
 */
#include "app/data/password/account_email.h"

#include <nlohmann/json.hpp>

#include "app/platform/unicode_text.h"

namespace velmora {

std::string normalizeAccountEmail(std::string_view email) {
  return toLowerCase(trimWhiteSpace(email));
}

bool matchesAccountEmail(const nlohmann::ordered_json& entry, std::string_view normalizedEmail) {
  if (!entry.is_object()) return false;
  const auto email = entry.find("email");
  if (email == entry.end() || !email->is_string()) return false;
  return toLowerCase(email->get_ref<const std::string&>()) == normalizedEmail;
}

}  // namespace velmora
