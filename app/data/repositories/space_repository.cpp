/*
 * Stores spaces and carries out the two operations that span several boxes: giving records without
 * a space to the personal one, and deleting a team space with what hangs on it. Boards,
 * brainstorms, folders and events are matched by their space id, but tasks and nodes are found
 * only through their board or brainstorm, so a deletion gathers those parent ids first. Records
 * are written one at a time and nothing here rolls back, so a failure midway leaves the earlier
 * writes standing.
 */
#include "app/data/repositories/space_repository.h"

#include <set>
#include <string>

#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/deletion_notes.h"

namespace velmora {
namespace {

template <class T>
int adoptInto(const RecordBox<T>& box) {
  int adopted = 0;
  for (const T& record : box.values()) {
    // Records that have a space are skipped, so a repeated run writes only what is still
    // unassigned and returns 0 when nothing is.
    if (record.spaceId()) continue;
    box.put(record.copyWith({.spaceId = std::string(kPersonalSpaceId)}));
    ++adopted;
  }
  return adopted;
}

template <class T>
std::set<std::string> spaceRecordIds(const RecordBox<T>& box, const std::string& spaceId) {
  std::set<std::string> ids;
  for (const T& record : box.values()) {
    // A record without a space equals no id, not even an empty one, so it is never collected.
    if (record.spaceId() == spaceId) ids.insert(record.id());
  }
  return ids;
}

// The one member of a space made on this computer: the user, as its owner.
SpaceMember localOwnerMember() {
  return SpaceMember({.id = "me", .name = "You", .email = "", .role = "owner", .pending = false, .avatar = std::nullopt});
}

template <class T>
void removeSpaceRecords(const RecordBox<T>& box, const std::set<std::string>& ids) {
  for (const std::string& id : ids) box.remove(id);
}

}  // namespace

void SpaceRepository::saveSpace(const Space& space) const { spacesBox().put(space); }

std::vector<Space> SpaceRepository::allSpaces() const { return spacesBox().values(); }

Space SpaceRepository::ensurePersonalSpace() const {
  const RecordBox<Space> box = spacesBox();
  // A stored personal space is returned as it is, so a later call resets neither its name nor its
  // creation time.
  if (std::optional<Space> personal = box.get(kPersonalSpaceId)) return *personal;
  Space personal({.id = std::string(kPersonalSpaceId),
                  .name = "Personal",
                  .isPersonal = true,
                  .colorIndex = 0,
                  .createdAt = DateTime::now(),
                  .members = {localOwnerMember()}});
  box.put(personal);
  return personal;
}

Space SpaceRepository::createTeamSpace(const std::string& name, std::int64_t colorIndex) const {
  Space space({.id = newId(),
               .name = name,
               .isPersonal = false,
               .colorIndex = colorIndex,
               .createdAt = DateTime::now(),
               .members = {localOwnerMember()}});
  spacesBox().put(space);
  return space;
}

int SpaceRepository::adoptUnassignedRecords() const {
  return adoptInto(boardsBox()) + adoptInto(brainstormsBox()) + adoptInto(foldersBox()) +
         adoptInto(eventsBox());
}

void SpaceRepository::deleteSpaceWithData(const std::string& spaceId) const {
  if (spaceId == kPersonalSpaceId) return;
  // The space goes as a whole; nothing of it is pushed as deleted any more.
  const deletion_notes::Paused paused;
  deletion_notes::forgetSpace(spaceId);
  const std::set<std::string> boards = spaceRecordIds(boardsBox(), spaceId);
  const std::set<std::string> brainstorms = spaceRecordIds(brainstormsBox(), spaceId);
  for (const Task& task : tasksBox().values()) {
    if (boards.contains(task.boardId())) tasksBox().remove(task.id());
  }
  for (const MindMapNode& node : nodesBox().values()) {
    if (brainstorms.contains(node.mindmapId())) nodesBox().remove(node.id());
  }
  // Parents go after their children and the space itself last: as long as a board is stored, a
  // repeated call can still find its remaining tasks after a failure.
  removeSpaceRecords(boardsBox(), boards);
  removeSpaceRecords(brainstormsBox(), brainstorms);
  removeSpaceRecords(foldersBox(), spaceRecordIds(foldersBox(), spaceId));
  removeSpaceRecords(eventsBox(), spaceRecordIds(eventsBox(), spaceId));
  spacesBox().remove(spaceId);
}

}  // namespace velmora
