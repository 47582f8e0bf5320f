// The folders and brainstorms of the library.
#include "app/api/api_json.h"
#include "app/api/api_router.h"
#include "app/api/body_keys.h"
#include "app/api/build_api_router.h"
#include "app/api/route_support.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/model/library/node_copies.h"

namespace velmora {

// The handlers hold the container by reference and look up lists and notifiers per request, so the
// container must outlive the router.
void addLibraryRoutes(ApiRouter& router, StateContainer& container) {
  router.get("/folders", [&container](const RouteCall&) {
    // The init capture takes the folders while the request is handled and stores them in the
    // closure, so building the JSON later does not go back to the container.
    return laterJsonResponse([shown = container.read(foldersProvider)] {
      nlohmann::ordered_json folders = nlohmann::ordered_json::array();
      for (const Folder& folder : shown) folders.push_back(folderSummaryJson(folder));
      // A list of one pair that starts with a text becomes an object in nlohmann, here {"folders":
      // [...]}.
      return nlohmann::ordered_json{{"folders", std::move(folders)}};
    });
  });

  // Refused to a viewer, as the library's own dialog is.
  router.post("/folders", [&container](const RouteCall& call) {
    // The keys are all read first, so {"colorIndex": "red"} raises ApiHandlerError before the
    // missing name is noticed.
    const nlohmann::ordered_json body = readJsonBody(call.request);
    const std::optional<std::string> name = textKey(body, "name");
    const std::int64_t colorIndex = wholeNumberKey(body, "colorIndex").value_or(0);
    if (isMissingName(name)) return jsonError(kBadRequest, "name required");
    const std::optional<Folder> folder =
        container.notifier(foldersProvider).addFolder(*name, std::string(kBrainstormArea), std::nullopt, colorIndex);
    // The name has passed by now, so none is taken to mean a viewer, and the dereference counts on
    // refusalForViewer giving an answer in that case.
    if (!folder) return *refusalForViewer(container);
    return jsonResponse({{"folder", folderSummaryJson(*folder)}});
  });

  // The folder's own brainstorms go to the root first; its subfolders move up a level with
  // theirs.
  router.remove("/folders/<id>", [&container](const RouteCall& call) {
    // Asks about the space this folder belongs to, whereas the refusal for a new folder is asked
    // without a space.
    if (auto refused = refusalForViewer(container, spaceOfFolder(container, call.id))) return *refused;
    // A list of its own, as moveBrainstorm may change the one the container holds while the loop
    // runs.
    const std::vector<Brainstorm> brainstorms = container.read(brainstormsProvider);
    for (const Brainstorm& brainstorm : brainstorms) {
      if (brainstorm.folderId() == call.id) {
        container.notifier(brainstormsProvider).moveBrainstorm(brainstorm.id(), std::nullopt);
      }
    }
    // Comes after the loop, once the folder's brainstorms have been moved out; the other way round
    // they would for a time name a folder that is gone.
    container.notifier(foldersProvider).deleteFolder(call.id);
    return jsonResponse({{"ok", true}});
  });

  router.get("/brainstorms", [&container](const RouteCall&) {
    return laterJsonResponse([shown = container.read(brainstormsProvider)] {
      nlohmann::ordered_json brainstorms = nlohmann::ordered_json::array();
      for (const Brainstorm& brainstorm : shown) brainstorms.push_back(brainstormSummaryJson(brainstorm));
      return nlohmann::ordered_json{{"brainstorms", std::move(brainstorms)}};
    });
  });

  // Refused to a viewer, as the library's new-brainstorm dialog is; the folder is not checked.
  router.post("/brainstorms", [&container](const RouteCall& call) {
    const nlohmann::ordered_json body = readJsonBody(call.request);
    const std::optional<std::string> name = textKey(body, "name");
    std::optional<std::string> description = textKey(body, "description");
    const std::int64_t colorIndex = wholeNumberKey(body, "colorIndex").value_or(0);
    std::optional<std::string> folderId = textKey(body, "folderId");
    if (isMissingName(name)) return jsonError(kBadRequest, "name required");
    const std::optional<Brainstorm> brainstorm =
        container.notifier(brainstormsProvider)
            .addBrainstorm(*name, std::move(description), std::move(folderId), colorIndex);
    // None is read here as it is for a new folder.
    if (!brainstorm) return *refusalForViewer(container);
    return jsonResponse({{"brainstorm", brainstormSummaryJson(*brainstorm)}});
  });

  // The right is read before the nodes go, so a viewer's request leaves the whole brainstorm.
  router.remove("/brainstorms/<id>", [&container](const RouteCall& call) {
    if (auto refused = refusalForViewer(container, spaceOfBrainstorm(container, call.id))) return *refused;
    container.notifier(nodesProvider).deleteNodesOfBrainstorm(call.id);
    container.notifier(brainstormsProvider).deleteBrainstorm(call.id);
    return jsonResponse({{"ok", true}});
  });

  router.patch("/brainstorms/<id>/folder", [&container](const RouteCall& call) {
    const nlohmann::ordered_json body = readJsonBody(call.request);
    // An absent or null folderId gives none, the same argument the folder removal passes to move a
    // brainstorm to the root. So {} and {"folderId": null} ask for the same move.
    std::optional<std::string> folderId = textKey(body, "folderId");
    // The key is read before the right, so a folderId of another type raises ApiHandlerError for a
    // viewer too.
    if (auto refused = refusalForViewer(container, spaceOfBrainstorm(container, call.id))) return *refused;
    container.notifier(brainstormsProvider).moveBrainstorm(call.id, std::move(folderId));
    return jsonResponse({{"ok", true}});
  });

  // A viewer gets no copy, and so "not found", as for an unknown id.
  router.post("/brainstorms/<id>/duplicate", [&container](const RouteCall& call) {
    // The nodes notifier's operations are handed in, so the duplicate is made in one call and this
    // handler copies no nodes itself.
    const std::optional<Brainstorm> copy = container.notifier(brainstormsProvider)
                                               .duplicateBrainstorm(call.id, nodeOperationsOf(container.notifier(nodesProvider)));
    if (!copy) return jsonError(kNotFound, "not found");
    return jsonResponse({{"brainstorm", brainstormSummaryJson(*copy)}});
  });
}

}  // namespace velmora
