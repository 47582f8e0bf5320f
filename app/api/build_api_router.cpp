/*
 * Answers GET /health with a fixed body that reads no state, then hands router and container to
 * the four route groups in turn.
 */
#include "app/api/build_api_router.h"

#include "app/api/api_router.h"

namespace velmora {

void buildApiRouter(ApiRouter& router, StateContainer& container) {
  router.get("/health", [](const RouteCall&) { return jsonResponse({{"ok", true}, {"app", "velmora"}}); });
  addLibraryRoutes(router, container);
  addEventRoutes(router, container);
  addBoardRoutes(router, container);
  addNodeRoutes(router, container);
}

}  // namespace velmora
