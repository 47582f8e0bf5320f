#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmora {

class Board;
class Brainstorm;
class Category;
class Event;
class Folder;
class Label;
class MindMapNode;
class Task;

// The ids of synced records that this program itself took out of a team space: deleted by a
// holder, the local API or a cascade, or moved into another space. Sync pushes a delete only for
// a noted id, so a box that lost records (emptied, cut short, missing) is never read as the
// user deleting them. The notes of a space lie in its ui_state key "sync.deleted.<space id>"
// as {"<entity>": ["<id>", ...]} until the push that carries them is answered.
//
// RecordBox notes every removal and every change of a record's space on its own; the sync engine
// pauses the notes while it applies what the server sent, since those deletes came from the server.
// Only spaces with a remote id are noted. Notes are kept in memory first and written together
// (a bulk delete gives one write); the writer decides when, see setWriteLater.
namespace deletion_notes {

// The wire names of the synced entities, as the notes keep them.
inline constexpr std::string_view kBoards = "boards";
inline constexpr std::string_view kTasks = "tasks";
inline constexpr std::string_view kBrainstorms = "brainstorms";
inline constexpr std::string_view kFolders = "folders";
inline constexpr std::string_view kEvents = "events";
inline constexpr std::string_view kNodes = "nodes";
inline constexpr std::string_view kLabels = "labels";
inline constexpr std::string_view kCategories = "categories";

// Ids by entity name.
using NotedIds = std::map<std::string, std::set<std::string>, std::less<>>;

template <class T>
inline constexpr bool kNotedRecord =
    std::is_same_v<T, Board> || std::is_same_v<T, Task> || std::is_same_v<T, Brainstorm> ||
    std::is_same_v<T, Folder> || std::is_same_v<T, Event> || std::is_same_v<T, MindMapNode> ||
    std::is_same_v<T, Label> || std::is_same_v<T, Category>;

// False while paused.
bool wanted();

// Called by RecordBox before the record leaves its box; a board takes its tasks and labels
// along, a brainstorm its nodes.
void recordRemoving(const Board& record);
void recordRemoving(const Task& record);
void recordRemoving(const Brainstorm& record);
void recordRemoving(const Folder& record);
void recordRemoving(const Event& record);
void recordRemoving(const MindMapNode& record);
void recordRemoving(const Label& record);
void recordRemoving(const Category& record);
// Called by RecordBox before a record is written where its box held none (an undo or redo
// bringing it back): a note of its deletion in the space it enters is withdrawn, so that it is
// pushed again rather than deleted on the server.
void recordPlacing(const Board& record);
void recordPlacing(const Task& record);
void recordPlacing(const Brainstorm& record);
void recordPlacing(const Folder& record);
void recordPlacing(const Event& record);
void recordPlacing(const MindMapNode& record);
void recordPlacing(const Label& record);
void recordPlacing(const Category& record);
// Called by RecordBox before a record is replaced: when it leaves its space, noted like a
// removal there and withdrawn like a placing in the space it enters.
void recordReplacing(const Board& old, const Board& next);
void recordReplacing(const Task& old, const Task& next);
void recordReplacing(const Brainstorm& old, const Brainstorm& next);
void recordReplacing(const Folder& old, const Folder& next);
void recordReplacing(const Event& old, const Event& next);
void recordReplacing(const MindMapNode& old, const MindMapNode& next);
void recordReplacing(const Label& old, const Label& next);
void recordReplacing(const Category& old, const Category& next);

// A category that the server of one space deleted: every team space holds every category, so
// the other spaces push its delete on.
void recordCategoryDeletedIn(const std::string& spaceId, const std::string& categoryId);

// Notes nothing while it lives: for changes that did not start here.
class Paused {
 public:
  Paused();
  ~Paused();
  Paused(const Paused&) = delete;
  Paused& operator=(const Paused&) = delete;
};

// How notes taken in memory reach ui_state: `later` runs the given write soon after (a turn of
// the event loop); the program's start-up sets it. Without one, every note is written at once.
void setWriteLater(std::function<void(std::function<void()>)> later);
// Writes the notes held in memory into the open profile's ui_state now.
void flush();

// The noted ids of the space (those in memory included).
NotedIds read(const std::string& spaceId);
// Drops these ids from the space's notes, once the server has their deletes (or they no longer
// stand for a deletion).
void forget(const std::string& spaceId, const NotedIds& ids);
// Drops every note of the space, for a space that is deleted.
void forgetSpace(const std::string& spaceId);

}  // namespace deletion_notes
}  // namespace velmora
