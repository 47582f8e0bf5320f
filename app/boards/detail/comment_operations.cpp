/*
 * Adds, edits and deletes comments by building a new comment vector from the task and passing a
 * copy of the task to the notifier of tasksProvider. Adding and editing also work out the
 * mentioned members from the text, against the space that is active at that moment. All three end
 * in storeComments, so they share one way into the store.
 */
#include "app/boards/detail/comment_operations.h"

#include "app/boards/detail/detail_clock.h"
#include "app/model/members/mention_rules.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/core/uuid_generator.h"
#include "app/data/providers/derived_providers.h"

namespace velmora {

namespace {

std::vector<std::string> mentionsOf(StateContainer& container, const QString& text) {
  return mentionedMemberIds(text, mentionableMembers(container.read(activeSpaceProvider)));
}

void storeComments(StateContainer& container, const Task& task, std::vector<Comment> comments) {
  container.notifier(tasksProvider).updateTask(task.copyWith({.comments = std::move(comments)}));
}

}  // namespace

bool addCommentToTask(StateContainer& container, const Task& task, const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return false;
  const std::optional<Account>& account = container.read(currentAccountProvider);
  // The member id is preferred as author, and the account id stands in when there is none. With
  // neither, the comment is stored without an author id.
  std::optional<std::string> authorId = container.read(currentMemberIdProvider);
  if (!authorId && account) authorId = account->id();
  std::vector<Comment> comments = task.comments();
  comments.emplace_back(Comment::Fields{.id = sharedUuidGenerator().newUuidV4(),
                                        .text = trimmed.toStdString(),
                                        .createdAt = detailNow(container).toLocal(),
                                        .authorId = std::move(authorId),
                                        .authorName = account ? std::optional(account->name()) : std::nullopt,
                                        .mentions = mentionsOf(container, trimmed)});
  storeComments(container, task, std::move(comments));
  // True says that the text was not blank and the change was handed over, not that the notifier
  // accepted it.
  return true;
}

void editComment(StateContainer& container, const Task& task, const std::string& commentId, const QString& text) {
  std::vector<Comment> comments;
  for (const Comment& comment : task.comments()) {
    if (comment.id() != commentId) {
      comments.push_back(comment);
      continue;
    }
    Comment::Fields fields = comment.fields();
    // The text is taken as given, with no trimming and no blank check, unlike in addCommentToTask;
    // the caller does both beforehand, as CommentItem::saveEdit does. An unknown id leaves the
    // comments as they were, but the task is still handed to the notifier.
    fields.text = text.toStdString();
    fields.mentions = mentionsOf(container, text);
    comments.emplace_back(std::move(fields));
  }
  storeComments(container, task, std::move(comments));
}

void deleteComment(StateContainer& container, const Task& task, const std::string& commentId) {
  std::vector<Comment> comments;
  for (const Comment& comment : task.comments()) {
    if (comment.id() != commentId) comments.push_back(comment);
  }
  storeComments(container, task, std::move(comments));
}

}  // namespace velmora
