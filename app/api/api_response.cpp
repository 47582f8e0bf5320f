#include "app/api/api_response.h"

#include <string>

namespace velmora {

ApiResponse jsonResponse(const nlohmann::ordered_json& value) {
  const std::string text = value.dump();
  return {200, "application/json", QByteArray(text.data(), static_cast<qsizetype>(text.size()))};
}

ApiResponse jsonError(int status, std::string_view message) {
  ApiResponse response = jsonResponse(nlohmann::ordered_json{{"error", message}});
  response.status = status;
  return response;
}

ApiResponse plainTextResponse(int status, std::string_view text) {
  return {status, "text/plain", QByteArray(text.data(), static_cast<qsizetype>(text.size()))};
}

}  // namespace velmora
