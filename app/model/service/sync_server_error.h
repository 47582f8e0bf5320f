#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// Every failure of a request to the sync server: no answer ("Server not reachable.") or a status
// of 400 or more with the server's "error" text. Its message never holds the session token.
class SyncServerError : public std::runtime_error {
 public:
  SyncServerError(const std::string& message, bool sessionRejected)
      : std::runtime_error(message), sessionRejected_(sessionRejected) {}

  std::string message() const { return what(); }
  // True exactly for status 401: the server no longer accepts the token.
  bool sessionRejected() const { return sessionRejected_; }

 private:
  bool sessionRejected_;
};

}  // namespace velmora
