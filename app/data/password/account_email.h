#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace velmora {

// The form in which accounts are looked up by e-mail: trimmed at both ends and lower-cased.
std::string normalizeAccountEmail(std::string_view email);

// True for an entry of accounts.json whose "email", lower-cased, equals the normalised e-mail.
// An entry without a text "email" never matches.
bool matchesAccountEmail(const nlohmann::ordered_json& entry, std::string_view normalizedEmail);

}  // namespace velmora
