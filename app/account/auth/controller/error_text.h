#pragma once

#include <exception>
#include <string>

namespace velmora {

// The text of a caught error, for the log and for "Unerwarteter Fehler: …".
inline std::string errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& known) {
    return known.what();
  } catch (...) {
    return "Unknown error";
  }
}

// What the screens show for an error that no rule of the flows expects.
inline std::string unexpectedErrorText(std::exception_ptr error) {
  return "Unerwarteter Fehler: " + errorText(std::move(error));
}

}  // namespace velmora
