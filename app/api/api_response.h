#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <string_view>

namespace velmora {

// One answer of the local API, written by the server once the guards and the route are done.
struct ApiResponse {
  int status = 200;
  QByteArray contentType;
  QByteArray body;
};

// Status 200 with the value as compact JSON, in the order of its keys.
ApiResponse jsonResponse(const nlohmann::ordered_json& value);
// The given status with the body {"error": message}.
ApiResponse jsonError(int status, std::string_view message);
// The server's own answers ("Route not found", "Internal Server Error") are plain text.
ApiResponse plainTextResponse(int status, std::string_view text);

}  // namespace velmora
