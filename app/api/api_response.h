#pragma once

#include <QByteArray>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace velmora {

// One answer of the local API, written by the server once the guards and the route are done.
struct ApiResponse {
  int status = 200;
  QByteArray contentType;
  QByteArray body;
  // Set for an answer whose body is still to be written: the server calls it on a worker
  // thread, so it may hold only what the route took from the holders (records are immutable
  // values) and must read nothing else. The body stays empty until then.
  std::function<QByteArray()> writeBody;
};

// Status 200 with the value as compact JSON, in the order of its keys.
ApiResponse jsonResponse(const nlohmann::ordered_json& value);
// Status 200 with the value that `build` makes, written as jsonResponse writes it once the
// server calls writeBody. For answers that grow with the data: the UI thread only takes what
// the answer shows, never builds or writes its JSON.
ApiResponse laterJsonResponse(std::function<nlohmann::ordered_json()> build);
// The answer with its body written (writeBody called here and cleared); a writer that throws
// gives the same 500 "Internal Server Error" as a route that throws.
ApiResponse withBodyWritten(ApiResponse response);
// The given status with the body {"error": message}.
ApiResponse jsonError(int status, std::string_view message);
// The server's own answers ("Route not found", "Internal Server Error") are plain text.
ApiResponse plainTextResponse(int status, std::string_view text);

}  // namespace velmora
