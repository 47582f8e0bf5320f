#include "app/platform/stack_trace.h"

#include <boost/stacktrace.hpp>
#include <cstddef>

namespace velmora {
namespace {

// Deep enough to reach from a handler to the event loop; a runaway recursion is cut off.
constexpr std::size_t kMaxFrames = 64;

}  // namespace

std::optional<std::string> currentStackTrace() noexcept {
  try {
    // Skips this function's own frame.
    const boost::stacktrace::stacktrace stack(1, kMaxFrames);
    std::string text;
    for (std::size_t i = 0; i < stack.size(); ++i) {
      if (i > 0) text += '\n';
      text += '#' + std::to_string(i) + ' ' + boost::stacktrace::to_string(stack[i]);
    }
    if (text.empty()) return std::nullopt;
    return text;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace velmora
