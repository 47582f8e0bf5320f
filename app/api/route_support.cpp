/*
 * Helpers that the API routes share: they parse a body, find the space that owns a record, refuse
 * changes by viewers and convert times. A changing route passes a record's id to one of the space
 * lookups and hands the result to refusalForViewer, which weighs it together with the right in the
 * current space. The helpers keep no state and read the container afresh on each call.
 */
#include "app/api/route_support.h"

#include <QByteArray>
#include <algorithm>

#include "app/api/body_keys.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"
#include "app/data/repositories/board_repository.h"
#include "app/data/repositories/brainstorm_repository.h"
#include "app/data/repositories/folder_repository.h"

namespace velmora {

nlohmann::ordered_json readJsonBody(const ApiRequest& request) {
  // The string view below points into this array, so it has to live until parsing is done; copying
  // a QByteArray only shares its bytes.
  const QByteArray body = request.body;
  return parseJsonBody(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
}

namespace {

// Keeps a stored record without a space apart from a record that does not exist: the first counts
// as personal, the second gives none in the lookups below.
std::string spaceIdOrPersonal(const std::optional<std::string>& spaceId) {
  return spaceId ? *spaceId : std::string(kPersonalSpaceId);
}

// A space that the list does not hold gives no refusal of its own: the current space decides.
bool isViewerIn(StateContainer& container, std::string_view spaceId) {
  const std::vector<Space>& spaces = container.read(spacesProvider);
  const auto space = std::ranges::find_if(spaces, [&](const Space& candidate) { return candidate.id() == spaceId; });
  if (space == spaces.end()) return false;
  return spaceRoleOf(*space, container.read(currentAccountProvider)) == SpaceRole::viewer;
}

}  // namespace

std::optional<ApiResponse> refusalForViewer(StateContainer& container, const std::optional<std::string>& owningSpaceId) {
  // Both rights must hold. With an editable current space, a record in a team space where the user
  // is a viewer is still refused; without an owning space, canEditProvider decides alone.
  if (container.read(canEditProvider) && !(owningSpaceId && isViewerIn(container, *owningSpaceId))) return std::nullopt;
  return jsonError(kForbidden, "read-only space");
}

std::optional<std::string> spaceOfBoard(StateContainer& container, std::string_view boardId) {
  const std::optional<Board> board = container.read(boardRepositoryProvider).findBoard(boardId);
  if (!board) return std::nullopt;
  return spaceIdOrPersonal(board->spaceId());
}

std::optional<std::string> spaceOfBrainstorm(StateContainer& container, std::string_view brainstormId) {
  const std::optional<Brainstorm> brainstorm = container.read(brainstormRepositoryProvider).findBrainstorm(brainstormId);
  if (!brainstorm) return std::nullopt;
  return spaceIdOrPersonal(brainstorm->spaceId());
}

// Goes from the node to its brainstorm and from there to the space, so an unknown node and a node
// whose brainstorm is not stored both give none.
std::optional<std::string> spaceOfNode(StateContainer& container, std::string_view nodeId) {
  for (const MindMapNode& node : container.read(nodesProvider)) {
    if (node.id() == nodeId) return spaceOfBrainstorm(container, node.mindmapId());
  }
  return std::nullopt;
}

std::optional<std::string> spaceOfFolder(StateContainer& container, std::string_view folderId) {
  const std::optional<Folder> folder = container.read(folderRepositoryProvider).findFolder(folderId);
  if (!folder) return std::nullopt;
  return spaceIdOrPersonal(folder->spaceId());
}

std::optional<DateTime> parseApiDate(std::string_view text) {
  const std::optional<DateTime> parsed = DateTime::parse(text);
  if (!parsed) return std::nullopt;
  // A text with a zone changes its clock time here: 10:00Z becomes 12:00 where local time is two
  // hours ahead of UTC.
  return parsed->toLocal();
}

std::string localIsoText(const DateTime& time) { return time.toLocal().toIsoString(); }

}  // namespace velmora
