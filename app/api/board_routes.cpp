// The boards, their cards and their labels.
#include "app/api/api_json.h"
#include "app/api/api_router.h"
#include "app/api/body_keys.h"
#include "app/api/build_api_router.h"
#include "app/api/new_task_request.h"
#include "app/api/route_support.h"
#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/core/uuid_generator.h"

namespace velmora {
namespace {

// Unlike boardListJson, this leaves out each column's "order".
nlohmann::ordered_json createdBoardJson(const Board& board) {
  nlohmann::ordered_json columns = nlohmann::ordered_json::array();
  for (const BoardColumn& column : board.columns()) columns.push_back({{"id", column.id()}, {"name", column.name()}});
  return {{"id", board.id()}, {"name", board.name()}, {"columns", std::move(columns)}};
}

// Answers a write for which the notifier gave nothing back, although refusalForViewer had let the
// request pass.
ApiResponse readOnlySpace() { return jsonError(kForbidden, "read-only space"); }

}  // namespace

// Adds the routes to the router. The handlers keep a reference to the container, so it must
// outlive them. Those that create something keep one order: read the body, refuse missing fields
// with kBadRequest, ask refusalForViewer, and only then call the notifier. A request refused on
// the way has therefore changed nothing.
void addBoardRoutes(ApiRouter& router, StateContainer& container) {
  router.get("/boards", [&container](const RouteCall&) {
    // The boards are taken here, when the route runs, and held by the closure. The lambda body
    // runs later on a worker thread, so it must use only what it captured and never the container.
    return laterJsonResponse([shown = container.read(boardsProvider)] {
      nlohmann::ordered_json boards = nlohmann::ordered_json::array();
      for (const Board& board : shown) boards.push_back(boardListJson(board));
      return nlohmann::ordered_json{{"boards", std::move(boards)}};
    });
  });

  // Answers the board just made, never an older one of the same name.
  router.post("/boards", [&container](const RouteCall& call) {
    const nlohmann::ordered_json body = readJsonBody(call.request);
    const std::optional<std::string> name = textKey(body, "name");
    // Optional, unlike the name: createBoard gets whatever was read, even when that is no value.
    std::optional<std::vector<std::string>> columns = nameListKey(body, "columns");
    if (isMissingName(name)) return jsonError(kBadRequest, "name required");
    // A board still to be made has no id to look up a space by, so the check is asked without one.
    if (auto refused = refusalForViewer(container)) return *refused;
    const std::optional<Board> board = container.notifier(boardsProvider).createBoard(*name, std::move(columns));
    if (!board) return readOnlySpace();
    return jsonResponse({{"board", createdBoardJson(*board)}});
  });

  router.remove("/boards/<id>", [&container](const RouteCall& call) {
    // The request names only the board, so its space is looked up first, while the board is still
    // there.
    if (auto refused = refusalForViewer(container, spaceOfBoard(container, call.id))) return *refused;
    container.notifier(boardsProvider).deleteBoard(call.id);
    // The handler does not check that the id named a board; it answers this whenever deleteBoard
    // returns without throwing.
    return jsonResponse({{"ok", true}});
  });

  // The whole body is read before the card is made; checklists and comments go onto the new
  // card only. Neither the board nor the column is checked.
  router.post("/boards/<id>/tasks", [&container](const RouteCall& call) {
    const NewTaskRequest request = readNewTaskRequest(readJsonBody(call.request), DateTime::now());
    // Both values are dereferenced below, so this check has to come before createTask. It asks
    // only whether they are there, not what they hold.
    if (!request.title || !request.columnId) return jsonError(kBadRequest, "title and columnId required");
    if (auto refused = refusalForViewer(container, spaceOfBoard(container, call.id))) return *refused;
    TaskListNotifier& tasks = container.notifier(tasksProvider);
    // Checklists and comments go into the one store of the new card, so a failure cannot leave
    // a card without them.
    const auto withLists = [&request](const Task& made) {
      // Comments are made for the id of the card, which exists only once createTask has made it,
      // hence a callback and not ready lists. With one comment and no checklists both fields are
      // still set, the checklists to an empty result. The lambda refers to the request on this
      // handler's stack, so it must not be called after the handler returns.
      if (request.checklists.empty() && request.comments.empty()) return made;
      return made.copyWith({.comments = request.commentsFor(made.id()),
                            .checklists = request.makeChecklists(sharedUuidGenerator())});
    };
    const std::optional<Task> task = tasks.createTask(call.id, *request.columnId, *request.title, request.tags,
                                                      request.deadline, request.description, request.priority,
                                                      withLists);
    if (!task) return readOnlySpace();
    return jsonResponse({{"task", {{"id", task->id()}, {"title", task->title()}}}});
  });

  router.post("/labels", [&container](const RouteCall& call) {
    const nlohmann::ordered_json body = readJsonBody(call.request);
    const std::optional<std::string> name = textKey(body, "name");
    // A body without a usable "colorValue" is not refused: addLabel then gets -1.
    const std::int64_t colorValue = wholeNumberKey(body, "colorValue").value_or(-1);
    std::optional<std::string> boardId = textKey(body, "boardId");
    if (isMissingName(name)) return jsonError(kBadRequest, "name required");
    // A label without a "boardId" has no board to take a space from, so the check gets none. The
    // lookup must stay ahead of addLabel, which boardId is moved into.
    const std::optional<std::string> boardSpace = boardId ? spaceOfBoard(container, *boardId) : std::nullopt;
    if (auto refused = refusalForViewer(container, boardSpace)) return *refused;
    const std::optional<Label> label = container.notifier(labelsProvider).addLabel(std::move(boardId), colorValue, *name);
    if (!label) return readOnlySpace();
    return jsonResponse({{"label", {{"id", label->id()}, {"name", label->name()}}}});
  });
}

}  // namespace velmora
