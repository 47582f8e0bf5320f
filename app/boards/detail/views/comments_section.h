#pragma once

#include <QWidget>

#include <map>
#include <optional>
#include <string>

#include "app/data/records/task.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

class CommentField;
class CommentItem;
class CommentSendButton;
class MentionSuggestions;
class SlotLabel;
class StateContainer;

// The comments column of the task detail: the comments of the task, oldest first, and the field
// to write one, with suggestions of team members to mention with "@".
class CommentsSection : public QWidget {
  Q_OBJECT

 public:
  CommentsSection(StateContainer& container, Task task, QWidget* parent = nullptr);

  // The task as the holder now has it; items of comments that stay keep their state.
  void setTask(Task task);

  // Stores the field's text as a new comment and empties the field; a blank text does nothing.
  void addComment();
  // Replaces the "@" word before the cursor by the member's first name word.
  void insertMention(const QString& memberName);
  const std::optional<QString>& mentionQuery() const { return mentionQuery_; }

  CommentField* field() const { return field_; }
  CommentSendButton* sendButton() const { return send_; }
  MentionSuggestions* suggestions() const { return suggestions_; }
  QScrollArea* list() const { return scroll_; }
  CommentItem* item(const std::string& commentId) const;
  bool showsEmptyText() const;
  QString countText() const;

 private:
  void updateMentionQuery();
  void showSuggestions();
  void rebuildList();

  StateContainer& container_;
  Task task_;
  std::optional<QString> mentionQuery_;
  SlotLabel* count_;
  QScrollArea* scroll_;
  QVBoxLayout* items_;
  QLabel* empty_;
  std::map<std::string, CommentItem*> itemsById_;
  MentionSuggestions* suggestions_;
  CommentField* field_;
  CommentSendButton* send_;
};

}  // namespace velmora
