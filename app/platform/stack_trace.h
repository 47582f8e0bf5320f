#pragma once

#include <optional>
#include <string>

namespace velmora {

// The calling thread's stack, one frame a line ("#0 function at file:line", or the frame's
// address where the build carries no symbols), innermost first and starting with the caller.
// None when the stack cannot be walked: an error record is written without it, never not at all.
std::optional<std::string> currentStackTrace() noexcept;

}  // namespace velmora
