/*
 * Supplies a HostedViews whose functions are all empty.
 */
#include "app/ui/hosted/hosted_views.h"

namespace velmora {

const Provider<HostedViews> hostedViewsProvider{[](Ref&) { return HostedViews{}; }};

}  // namespace velmora
