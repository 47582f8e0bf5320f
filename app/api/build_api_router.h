#pragma once

namespace velmora {

class ApiRouter;
class StateContainer;

// Registers the 20 routes of the local API. Each request reads the container's providers
// afresh and changes data only through the list holders, so the screens' rules apply.
void buildApiRouter(ApiRouter& router, StateContainer& container);

// The groups, in the order in which the router registers them.
void addLibraryRoutes(ApiRouter& router, StateContainer& container);
void addEventRoutes(ApiRouter& router, StateContainer& container);
void addBoardRoutes(ApiRouter& router, StateContainer& container);
void addNodeRoutes(ApiRouter& router, StateContainer& container);

}  // namespace velmora
