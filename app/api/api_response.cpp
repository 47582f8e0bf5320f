/*
 * Builds the answers that the routes and the server give, either with the body ready or with a
 * writeBody that withBodyWritten runs later. Both ways of answering with JSON go through
 * compactJson, so they write the same value alike.
 */
#include "app/api/api_response.h"

#include <string>
#include <utility>

namespace velmora {
namespace {

constexpr int kWriterFailed = 500;

// dump() throws on text that is not valid UTF-8. For a later answer this happens inside writeBody,
// so the catch in withBodyWritten turns it into the 500.
QByteArray compactJson(const nlohmann::ordered_json& value) {
  const std::string text = value.dump();
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ApiResponse jsonResponse(const nlohmann::ordered_json& value) { return {200, "application/json", compactJson(value), {}}; }

ApiResponse laterJsonResponse(std::function<nlohmann::ordered_json()> build) {
  return {200, "application/json", {}, [build = std::move(build)] { return compactJson(build()); }};
}

ApiResponse withBodyWritten(ApiResponse response) {
  if (!response.writeBody) return response;
  // Taken out before it is called, so the finished answer no longer holds the writer or the data
  // captured in it.
  const std::function<QByteArray()> write = std::move(response.writeBody);
  response.writeBody = nullptr;
  try {
    response.body = write();
  } catch (...) {  // as for a route that throws: the client's 500, never the program's
    return plainTextResponse(kWriterFailed, "Internal Server Error");
  }
  return response;
}

ApiResponse jsonError(int status, std::string_view message) {
  ApiResponse response = jsonResponse(nlohmann::ordered_json{{"error", message}});
  response.status = status;
  return response;
}

// The text is copied into the body, so the view has to last only for this call and may point into
// a temporary string.
ApiResponse plainTextResponse(int status, std::string_view text) {
  return {status, "text/plain", QByteArray(text.data(), static_cast<qsizetype>(text.size())), {}};
}

}  // namespace velmora
