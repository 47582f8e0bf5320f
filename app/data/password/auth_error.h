#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// The error of the local account checks. Its message is meant for the user and is shown as it
// stands, so it must never carry a password or a hash.
class AuthError : public std::runtime_error {
 public:
  explicit AuthError(const std::string& message) : std::runtime_error(message) {}

  std::string message() const { return what(); }
};

}  // namespace velmora
