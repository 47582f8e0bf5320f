#include "app/data/store/cask_error.h"

#include <utility>

namespace velmora::store {

CaskError::CaskError(std::string message)
    : std::runtime_error("CaskError: " + message), message_(std::move(message)) {}

}  // namespace velmora::store
