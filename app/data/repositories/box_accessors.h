#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/data/repositories/record_box.h"  // declares the record classes too

namespace velmora {

// The open boxes of the profile in the process's store, looked up by name at each call.
// These raise the store's error for a box that is not open ("Box not found. ...").
RecordBox<Event> eventsBox();
RecordBox<Task> tasksBox();
RecordBox<Board> boardsBox();
RecordBox<MindMapNode> nodesBox();
RecordBox<Brainstorm> brainstormsBox();
RecordBox<Folder> foldersBox();
RecordBox<DailyStats> statsBox();
RecordBox<Label> labelsBox();
RecordBox<Category> categoriesBox();
RecordBox<Space> spacesBox();
std::shared_ptr<store::Box> uiStateBox();

// For callers that may run while no profile is open: none instead of an error.
std::shared_ptr<store::Box> uiStateBoxIfOpen();
std::optional<RecordBox<AppSettings>> settingsBox();

// The text stored under the key of an untyped box; none when the key is missing or holds
// something else.
std::optional<std::string> readText(const store::Box& box, std::string_view key);

}  // namespace velmora
