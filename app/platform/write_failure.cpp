/*
 * Turns a caught exception into a reason the user can read, provided it is a std::system_error
 * (file system exceptions derive from it) with a generic or system code. notSavedMessage adds the
 * full stop, so the reasons end without one.
 */
#include "app/platform/write_failure.h"

#include <cerrno>
#include <system_error>

namespace velmora {

std::optional<WriteFailure> writeFailureOf(const std::exception& error) {
  const auto* system = dynamic_cast<const std::system_error*>(&error);
  if (!system) return std::nullopt;
  const std::error_code code = system->code();
  // Another category numbers its errors in its own way, and its value could match a case below by
  // chance.
  if (code.category() != std::generic_category() && code.category() != std::system_category()) return std::nullopt;
  switch (code.value()) {
    case ENOSPC:
    case EDQUOT:
      return WriteFailure{.reason = "The disk is full", .diskFull = true};
    case EROFS:
      return WriteFailure{.reason = "The disk is read-only"};
    case EACCES:
    case EPERM:
      return WriteFailure{.reason = "Velmora may not write to its data folder"};
    case EFBIG:
      return WriteFailure{.reason = "The data file has reached the largest size the disk allows"};
    case EIO:
      return WriteFailure{.reason = "The disk reported an error"};
    // A code not listed still counts as a write failure, with the code's own message.
    default:
      return WriteFailure{.reason = "The data could not be written (" + code.message() + ")"};
  }
}

std::string notSavedMessage(const std::string& what, const WriteFailure& failure) {
  return what + " could not be saved. " + failure.reason + ".";
}

}  // namespace velmora
