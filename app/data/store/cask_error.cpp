/*
 * Builds the text that what() returns by putting a fixed prefix before the message.
 */
#include "app/data/store/cask_error.h"

#include <string_view>
#include <utility>

namespace velmora::store {

namespace {

constexpr std::string_view kPrefix = "CaskError: ";

std::string textForm(const std::string& message) {
  std::string text(kPrefix.size() + message.size(), ' ');
  kPrefix.copy(text.data(), kPrefix.size());
  message.copy(text.data() + kPrefix.size(), message.size());
  return text;
}

}  // namespace

// The base is initialised before message_, so textForm reads the message before it is moved away.
CaskError::CaskError(std::string message) : std::runtime_error(textForm(message)), message_(std::move(message)) {}

}  // namespace velmora::store
