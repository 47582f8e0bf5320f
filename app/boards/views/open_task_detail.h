#pragma once

#include <functional>
#include <string>

class QWidget;

namespace velmora {

class StateContainer;

// Opens the task's detail over the page that `context` belongs to. Once it has closed, and only
// while `context` still lives, the edits made in it are recorded as one undo step (none when
// nothing changed); then `closed` runs.
void openTaskDetail(QWidget* context, StateContainer& container, const std::string& taskId,
                    std::function<void()> closed = {});

}  // namespace velmora
