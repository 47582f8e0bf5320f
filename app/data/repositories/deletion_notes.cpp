/*
 * Remembers, for each team space with a remote id, which records were deleted or moved out of it,
 * as JSON text in the ui_state box. The recording functions work out the space, note() collects
 * the id in memory, and writePending merges the collected ids into the stored text, at once or
 * through the scheduler given to setWriteLater. Reading and forgetting flush first, so they work
 * on the complete notes. Tasks, labels and nodes find their space through their board or
 * brainstorm, so they must be recorded while that parent is still stored.
 */
#include "app/data/repositories/deletion_notes.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/space.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/cask.h"
#include "app/platform/log_file.h"

namespace velmora::deletion_notes {
namespace {

using NotesJson = nlohmann::ordered_json;

// The order in which the stored lists name the entities.
constexpr std::string_view kEntityOrder[] = {kBoards, kTasks, kBrainstorms, kFolders,
                                             kEvents, kNodes, kLabels,      kCategories};

// Ids noted but not yet written, grouped by space and then by entity. The weak pointer lets a
// closed profile's box go even while notes for it are waiting.
struct Pending {
  std::weak_ptr<store::Box> uiState;  // the profile the notes were taken in
  std::map<std::string, NotedIds> spaces;
  bool writeQueued = false;
};

// One buffer for the whole process, used without a lock, so calls have to come from one thread.
Pending& pending() {
  static Pending notes;
  return notes;
}
// A count rather than a flag, so pauses can nest: with two Paused objects alive it is 2, and
// wanted() turns true only after both are gone.
int& pauses() {
  static int count = 0;
  return count;
}
// Empty until setWriteLater is called; meanwhile note() writes each id at once.
std::function<void(std::function<void()>)>& writeLater() {
  static std::function<void(std::function<void()>)> later;
  return later;
}

// A box of the open profile found without raising: during sign-out or in a test only some are open.
template <class T>
std::optional<RecordBox<T>> openRecordBox(std::string_view name) {
  std::shared_ptr<store::Box> box = store::Cask::instance().findOpenBox(name);
  if (!box || !box->isOpen()) return std::nullopt;
  return RecordBox<T>(std::move(box));
}

// A record without a space id counts as "personal", so in recordReplacing a change from no id to
// "personal" is no move.
std::string spaceOf(const std::optional<std::string>& spaceId) { return spaceId.value_or("personal"); }

// The space the record belongs to, when it can be told.
std::optional<std::string> boardSpace(std::string_view boardId) {
  const std::optional<RecordBox<Board>> boards = openRecordBox<Board>("boards");
  if (!boards) return std::nullopt;
  const std::optional<Board> board = boards->get(boardId);
  // With the board gone the space cannot be told, and note() then drops the record.
  if (!board) return std::nullopt;
  return spaceOf(board->spaceId());
}
std::optional<std::string> brainstormSpace(std::string_view brainstormId) {
  const std::optional<RecordBox<Brainstorm>> brainstorms = openRecordBox<Brainstorm>("brainstorms");
  if (!brainstorms) return std::nullopt;
  const std::optional<Brainstorm> brainstorm = brainstorms->get(brainstormId);
  if (!brainstorm) return std::nullopt;
  return spaceOf(brainstorm->spaceId());
}

bool isSynced(const std::string& spaceId) {
  const std::optional<RecordBox<Space>> spaces = openRecordBox<Space>("spaces");
  if (!spaces) return false;
  const std::optional<Space> space = spaces->get(spaceId);
  // A team space counts only once it has a remote id; an unknown space does not count.
  return space && !space->isPersonal() && space->remoteId().has_value();
}

NotedIds parseNotes(const std::string& text) {
  NotedIds notes;
  // The false turns off exceptions: broken text gives a discarded value, which is no object, and
  // so reads as no notes.
  const NotesJson object = NotesJson::parse(text, nullptr, false);
  if (!object.is_object()) return notes;
  for (const auto& [entity, ids] : object.items()) {
    if (!ids.is_array()) continue;
    for (const NotesJson& id : ids) {
      if (id.is_string()) notes[entity].insert(id.get<std::string>());
    }
  }
  return notes;
}

std::string notesText(const NotedIds& notes) {
  NotesJson object = NotesJson::object();
  // Walks the fixed list rather than the map, so the key order is stable. A new entity must be
  // added to kEntityOrder, or its ids are not written.
  for (const std::string_view entity : kEntityOrder) {
    const auto found = notes.find(entity);
    if (found == notes.end() || found->second.empty()) continue;
    NotesJson& list = object[std::string(entity)] = NotesJson::array();
    for (const std::string& id : found->second) list.push_back(id);
  }
  // Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
  return object.dump(-1, ' ', false, NotesJson::error_handler_t::replace);
}

NotedIds storedNotes(store::Box& uiState, const std::string& spaceId) {
  const std::optional<std::string> text = readText(uiState, syncDeletedKey(spaceId));
  return text ? parseNotes(*text) : NotedIds{};
}

void store(store::Box& uiState, const std::string& spaceId, const NotedIds& notes) {
  // The map may still hold entities whose sets forget() has emptied, so the sets are checked, not
  // the map. With no id left the key is deleted.
  bool empty = true;
  for (const auto& [entity, ids] : notes) empty = empty && ids.empty();
  if (empty) {
    uiState.deleteKey(syncDeletedKey(spaceId));
  } else {
    uiState.putValue(syncDeletedKey(spaceId), store::Value(notesText(notes)));
  }
}

void writePending() {
  Pending& notes = pending();
  notes.writeQueued = false;
  // The buffer is emptied before the checks, so notes whose profile has closed are dropped here
  // and cannot reach the next profile.
  std::map<std::string, NotedIds> spaces = std::exchange(notes.spaces, {});
  const std::shared_ptr<store::Box> uiState = notes.uiState.lock();
  if (!uiState || !uiState->isOpen() || spaces.empty()) return;
  for (const auto& [spaceId, ids] : spaces) {
    // Merges with what is stored: tasks a and b there and b and c pending give a, b and c.
    NotedIds merged = storedNotes(*uiState, spaceId);
    for (const auto& [entity, entityIds] : ids) merged[entity].insert(entityIds.begin(), entityIds.end());
    store(*uiState, spaceId, merged);
  }
}

// The callback handed to the scheduler. It logs a failed write instead of throwing into the
// scheduler, whereas flush() and immediate writes pass the exception on to their caller.
void writeQueued() {
  try {
    writePending();
  } catch (const std::exception& error) {
    logError("Löschungen nicht vermerkt", error);
  }
}

void note(const std::optional<std::string>& spaceId, std::string_view entity, const std::string& id) {
  if (!spaceId || !isSynced(*spaceId)) return;
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return;
  Pending& notes = pending();
  if (notes.uiState.lock() != uiState) {
    writePending();  // notes of a profile closed meanwhile go to that profile or nowhere
    // Must follow writePending, which still writes to the old box; the other way round, one
    // profile's ids would land in another's notes.
    notes.uiState = uiState;
  }
  notes.spaces[*spaceId][std::string(entity)].insert(id);
  if (!writeLater()) {
    writePending();
  } else if (!notes.writeQueued) {
    // Set before scheduling, because a scheduler that runs the callback at once clears it again in
    // writePending. Set afterwards, it would stay true and keep later notes from being queued.
    // Notes taken while it is true join the waiting write.
    notes.writeQueued = true;
    writeLater()(writeQueued);
  }
}

// Every team space with a remote id: categories belong to each of them.
std::vector<std::string> syncedSpaces() {
  std::vector<std::string> ids;
  const std::optional<RecordBox<Space>> spaces = openRecordBox<Space>("spaces");
  if (!spaces) return ids;
  for (const Space& space : spaces->values()) {
    if (!space.isPersonal() && space.remoteId()) ids.push_back(space.id());
  }
  return ids;
}

// Tasks and labels are noted under the space passed in, without looking up the board for each one.
void noteBoardContents(const std::string& spaceId, const std::string& boardId) {
  if (const std::optional<RecordBox<Task>> tasks = openRecordBox<Task>("tasks")) {
    for (const Task& task : tasks->values()) {
      if (task.boardId() == boardId) note(spaceId, kTasks, task.id());
    }
  }
  if (const std::optional<RecordBox<Label>> labels = openRecordBox<Label>("tags")) {
    for (const Label& label : labels->values()) {
      if (label.boardId() == boardId) note(spaceId, kLabels, label.id());
    }
  }
}

void noteBrainstormContents(const std::string& spaceId, const std::string& brainstormId) {
  if (const std::optional<RecordBox<MindMapNode>> nodes = openRecordBox<MindMapNode>("mindmap_nodes")) {
    for (const MindMapNode& node : nodes->values()) {
      if (node.mindmapId() == brainstormId) note(spaceId, kNodes, node.id());
    }
  }
}

}  // namespace

// The recording functions do not ask this themselves; their callers have to.
bool wanted() { return pauses() == 0; }

void recordRemoving(const Board& record) {
  const std::string spaceId = spaceOf(record.spaceId());
  // Asked before the contents are walked, which would read every task and label only for note() to
  // drop the ids.
  if (!isSynced(spaceId)) return;
  note(spaceId, kBoards, record.id());
  noteBoardContents(spaceId, record.id());
}
void recordRemoving(const Task& record) { note(boardSpace(record.boardId()), kTasks, record.id()); }
void recordRemoving(const Brainstorm& record) {
  const std::string spaceId = spaceOf(record.spaceId());
  if (!isSynced(spaceId)) return;
  note(spaceId, kBrainstorms, record.id());
  noteBrainstormContents(spaceId, record.id());
}
void recordRemoving(const Folder& record) { note(spaceOf(record.spaceId()), kFolders, record.id()); }
void recordRemoving(const Event& record) { note(spaceOf(record.spaceId()), kEvents, record.id()); }
void recordRemoving(const MindMapNode& record) { note(brainstormSpace(record.mindmapId()), kNodes, record.id()); }
void recordRemoving(const Label& record) {
  // A label without a board has no space to be noted in.
  if (record.boardId()) note(boardSpace(*record.boardId()), kLabels, record.id());
}
void recordRemoving(const Category& record) {
  for (const std::string& spaceId : syncedSpaces()) note(spaceId, kCategories, record.id());
}

// Notes the deletion for every synced space but the one named: with A, B and C synced, a deletion
// in A is noted for B and C.
void recordCategoryDeletedIn(const std::string& spaceId, const std::string& categoryId) {
  for (const std::string& other : syncedSpaces()) {
    if (other != spaceId) note(other, kCategories, categoryId);
  }
}

void recordReplacing(const Board& old, const Board& next) {
  // A move to another space is a removal from the old one, with the board's tasks and labels noted
  // too.
  if (spaceOf(old.spaceId()) != spaceOf(next.spaceId())) recordRemoving(old);
}
void recordReplacing(const Task& old, const Task& next) {
  if (old.boardId() == next.boardId()) return;
  const std::optional<std::string> from = boardSpace(old.boardId());
  // Two boards of the same space give equal values and no note. If only the new board is unknown,
  // the task is noted as gone from its old space.
  if (from != boardSpace(next.boardId())) note(from, kTasks, old.id());
}
void recordReplacing(const Brainstorm& old, const Brainstorm& next) {
  if (spaceOf(old.spaceId()) != spaceOf(next.spaceId())) recordRemoving(old);
}
void recordReplacing(const Folder& old, const Folder& next) {
  if (spaceOf(old.spaceId()) != spaceOf(next.spaceId())) recordRemoving(old);
}
void recordReplacing(const Event& old, const Event& next) {
  if (spaceOf(old.spaceId()) != spaceOf(next.spaceId())) recordRemoving(old);
}
void recordReplacing(const MindMapNode& old, const MindMapNode& next) {
  if (old.mindmapId() == next.mindmapId()) return;
  const std::optional<std::string> from = brainstormSpace(old.mindmapId());
  if (from != brainstormSpace(next.mindmapId())) note(from, kNodes, old.id());
}
void recordReplacing(const Label& old, const Label& next) {
  if (old.boardId() == next.boardId() || !old.boardId()) return;
  const std::optional<std::string> from = boardSpace(*old.boardId());
  // A label that loses its board is compared with none, so it is noted as gone from the old
  // board's space.
  if (from != (next.boardId() ? boardSpace(*next.boardId()) : std::nullopt)) note(from, kLabels, old.id());
}
void recordReplacing(const Category&, const Category&) {}  // every space holds every category

Paused::Paused() { ++pauses(); }
Paused::~Paused() { --pauses(); }

void setWriteLater(std::function<void(std::function<void()>)> later) { writeLater() = std::move(later); }

// A callback already queued still runs later, finds the buffer empty and writes nothing.
void flush() { writePending(); }

NotedIds read(const std::string& spaceId) {
  flush();
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  return uiState ? storedNotes(*uiState, spaceId) : NotedIds{};
}

void forget(const std::string& spaceId, const NotedIds& ids) {
  // An id still waiting in memory would otherwise be written back after it was forgotten.
  flush();
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return;
  NotedIds notes = storedNotes(*uiState, spaceId);
  bool changed = false;
  for (const auto& [entity, entityIds] : ids) {
    const auto found = notes.find(entity);
    if (found == notes.end()) continue;
    // The erase stands left of the ||, so it runs for every id even once changed is true.
    for (const std::string& id : entityIds) changed = found->second.erase(id) > 0 || changed;
  }
  // Ids that were not noted leave the box unwritten.
  if (changed) store(*uiState, spaceId, notes);
}

void forgetSpace(const std::string& spaceId) {
  flush();
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (uiState && readText(*uiState, syncDeletedKey(spaceId))) uiState->deleteKey(syncDeletedKey(spaceId));
}

}  // namespace velmora::deletion_notes
