/*
 * Hands every location it is told of to countScreenView, together with its container.
 */
#include "app/shell/frame/screen_usage_observer.h"

#include "app/model/usage/screen_usage.h"

namespace velmora {

void ScreenUsageObserver::didEnter(const std::string& location) const { countScreenView(container_, location); }

}  // namespace velmora
