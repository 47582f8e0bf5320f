#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

// The text under key of a JSON object when it is text and not empty; none for anything else.
inline std::optional<std::string> nonEmptyTextOf(const nlohmann::ordered_json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

}  // namespace velmora
