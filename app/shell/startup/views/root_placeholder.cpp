/*
 * Moves the start gate into the placeholder, which keeps its own copy.
 */
#include "app/shell/startup/views/root_placeholder.h"

#include <utility>

namespace velmora {

RootPlaceholder::RootPlaceholder(VersionGate startGate, QWidget* parent)
    : StartupSkeleton(parent), startGate_(std::move(startGate)) {}

}  // namespace velmora
