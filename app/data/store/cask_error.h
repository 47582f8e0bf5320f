#pragma once

#include <stdexcept>
#include <string>

namespace velmora::store {

// The store's error for misuse and damaged data. what() gives the text form
// "CaskError: <message>"; message() gives the message alone.
class CaskError : public std::runtime_error {
 public:
  explicit CaskError(std::string message);
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// A read past the bytes a reader may use. Deliberately not a CaskError: it is the one
// failure that a truncated value region produces, and callers tell the two apart.
class ByteRangeError : public std::out_of_range {
 public:
  ByteRangeError() : std::out_of_range("Not enough bytes available.") {}
};

// Bytes that are there but do not form what they claim: malformed UTF-8, a big integer
// that is no decimal number, a stored integer that is not finite.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velmora::store
