/*
 * Looks up open boxes in the single store::Cask by fixed names. Record boxes go through
 * openedRecordBox, which wraps them in a RecordBox of the matching type, while ui_state stays
 * untyped and its texts are read with readText. Accessors that test isBoxOpen first answer a
 * closed box with an empty result instead of an error.
 */
#include "app/data/repositories/box_accessors.h"

#include "app/data/records/app_settings.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/daily_stats.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/space.h"
#include "app/data/records/task.h"
#include "app/data/store/cask.h"

namespace velmora {
namespace {

template <class T>
RecordBox<T> openedRecordBox(std::string_view name) {
  return RecordBox<T>(store::Cask::instance().openedBox(name, storedType<T>()));
}

}  // namespace

RecordBox<Event> eventsBox() { return openedRecordBox<Event>("events"); }
RecordBox<Task> tasksBox() { return openedRecordBox<Task>("tasks"); }
RecordBox<Board> boardsBox() { return openedRecordBox<Board>("boards"); }
RecordBox<MindMapNode> nodesBox() { return openedRecordBox<MindMapNode>("mindmap_nodes"); }
RecordBox<Brainstorm> brainstormsBox() { return openedRecordBox<Brainstorm>("brainstorms"); }
RecordBox<Folder> foldersBox() { return openedRecordBox<Folder>("brainstorm_folders"); }
RecordBox<DailyStats> statsBox() { return openedRecordBox<DailyStats>("stats"); }
// Labels live in the box named "tags", so the name cannot be derived from the record type.
RecordBox<Label> labelsBox() { return openedRecordBox<Label>("tags"); }
RecordBox<Category> categoriesBox() { return openedRecordBox<Category>("categories"); }
RecordBox<Space> spacesBox() { return openedRecordBox<Space>("spaces"); }

std::shared_ptr<store::Box> uiStateBox() { return store::Cask::instance().openedBox("ui_state"); }

std::shared_ptr<store::Box> uiStateBoxIfOpen() {
  // Asked first because openedBox raises for a box that is not open.
  if (!store::Cask::instance().isBoxOpen("ui_state")) return nullptr;
  return uiStateBox();
}

std::optional<RecordBox<AppSettings>> settingsBox() {
  if (!store::Cask::instance().isBoxOpen("settings")) return std::nullopt;
  return openedRecordBox<AppSettings>("settings");
}

std::optional<std::string> readText(const store::Box& box, std::string_view key) {
  // Held in a local so the pointer from getIf stays valid until the text is copied out.
  const store::Value value = box.getValue(key);
  if (const std::string* text = value.getIf<std::string>()) return *text;
  return std::nullopt;
}

}  // namespace velmora
