#pragma once

#include <QString>

#include <string>

namespace velmora {

class StateContainer;
class Task;

// Comments travel inside their task: every change stores the whole task again. A viewer's
// change stores nothing (the task holder checks the edit right).

// Appends a comment by the signed-in user with the members it mentions; false (and nothing
// stored) when the text is blank.
bool addCommentToTask(StateContainer& container, const Task& task, const QString& text);
// The comment keeps its id, time and author; its mentions follow the new text.
void editComment(StateContainer& container, const Task& task, const std::string& commentId, const QString& text);
void deleteComment(StateContainer& container, const Task& task, const std::string& commentId);

}  // namespace velmora
