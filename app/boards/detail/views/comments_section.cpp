/*
 * Shows the comments of one task in a scrolling list above an input row. setTask replaces the task
 * copy, and rebuildList matches the items to it by comment id. A text change in the field
 * recomputes mentionQuery_, which decides the suggestions and what Return does: take the first
 * candidate, or send. Adding, editing and deleting hand the change to the comment operations with
 * the container and the task; the list follows when setTask brings the changed task.
 */
#include "app/boards/detail/views/comments_section.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/boards/detail/comment_operations.h"
#include "app/boards/detail/detail_clock.h"
#include "app/boards/detail/detail_dates.h"
#include "app/model/interfaces/avatar_images.h"
#include "app/model/members/mention_rules.h"
#include "app/boards/detail/views/comment_field.h"
#include "app/boards/detail/views/comment_item.h"
#include "app/boards/detail/views/comment_send_button.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/boards/detail/views/mention_suggestions.h"
#include "app/data/providers/derived_providers.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/user_write.h"

namespace velmora {

namespace {

// The input area draws its line along the top.
class InputArea : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), paletteOf(this).preset.border);
  }
};

}  // namespace

CommentsSection::CommentsSection(StateContainer& container, Task task, QWidget* parent)
    : QWidget(parent), container_(container), task_(std::move(task)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 10);
  header->setSpacing(0);
  header->addWidget(new GlyphView(icons::comment, 14, slotColor(&ThemePreset::textMuted)));
  header->addSpacing(8);
  header->addWidget(new SlotLabel("// comments", bodyFont(12), slotColor(&ThemePreset::textMuted)));
  header->addSpacing(8);
  count_ = new SlotLabel(QString(), bodyFont(12), slotColor(&ThemePreset::textSecondary));
  header->addWidget(count_);
  header->addStretch(1);
  column->addLayout(header);

  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  auto* content = new QWidget;
  items_ = new QVBoxLayout(content);
  items_->setContentsMargins(0, 0, 0, 0);
  items_->setSpacing(0);
  // The stretch stays last because rebuildList inserts items before it; it keeps a short list at
  // the top.
  items_->addStretch(1);
  scroll_->setWidget(content);
  column->addWidget(scroll_, 1);
  empty_ = new SlotLabel("No comments yet", bodyFont(12), slotColor(&ThemePreset::textMuted));
  empty_->setAlignment(Qt::AlignCenter);
  // The list and this text have the same stretch and rebuildList shows one of the two, so the
  // input row stays at the bottom either way.
  column->addWidget(empty_, 1);

  suggestions_ = new MentionSuggestions(avatarImages(container_), [this](const QString& name) { insertMention(name); });
  column->addWidget(suggestions_);

  auto* input = new InputArea;
  auto* inputRow = new QHBoxLayout(input);
  inputRow->setContentsMargins(0, 12, 0, 0);
  inputRow->setSpacing(8);
  field_ = new CommentField;
  send_ = new CommentSendButton;
  inputRow->addWidget(field_, 1, Qt::AlignBottom);
  inputRow->addWidget(send_, 0, Qt::AlignBottom);
  column->addWidget(input);

  connect(field_, &QPlainTextEdit::textChanged, this, &CommentsSection::updateMentionQuery);
  connect(field_, &CommentField::returnPressed, this, [this] {
    // The candidates are worked out again from the same inputs as in showSuggestions, so the name
    // Return inserts is the first one of that list.
    const std::vector<SpaceMember> candidates =
        mentionCandidates(mentionableMembers(container_.read(activeSpaceProvider)), mentionQuery_,
                          container_.read(currentMemberIdProvider));
    if (candidates.empty()) {
      addComment();
    } else {
      insertMention(QString::fromStdString(candidates.front().name()));
    }
  });
  connect(send_, &CommentSendButton::clicked, this, &CommentsSection::addComment);
  // Needs the labels, the list and its layout from above, so it comes last.
  rebuildList();
}

void CommentsSection::setTask(Task task) {
  task_ = std::move(task);
  rebuildList();
}

void CommentsSection::rebuildList() {
  const std::optional<Space>& space = container_.read(activeSpaceProvider);
  const QStringList words = mentionNameWords(space);
  const DateTime now = detailNow(container_);
  // Reused items move from itemsById_ to this map. What is left in itemsById_ after the loop
  // belongs to comments the task no longer has.
  std::map<std::string, CommentItem*> kept;
  for (const Comment& comment : task_.comments()) {
    CommentItem* item = nullptr;
    if (auto found = itemsById_.find(comment.id()); found != itemsById_.end()) {
      item = found->second;
      itemsById_.erase(found);
    } else {
      // The callbacks copy the id because the comment reference ends with this loop, but read
      // task_ through the section, so a later edit works on the task set last.
      const std::string id = comment.id();
      item = new CommentItem(comment, QString(),
                             {.edit = [this, id](const QString& text) { editComment(container_, task_, id, text); },
                              .remove = [this, id] { deleteComment(container_, task_, id); }});
    }
    // New and reused items both get their data here; a new one was made with an empty time label.
    item->setComment(comment, commentTimeLabel(comment.createdAt(), now), space, words);
    items_->removeWidget(item);
    // The number of items placed so far is the index: with two in kept, the third comment goes to
    // index 2. This counts on ids being unique within the task. The item was taken out of the
    // layout first, so a reused one does not keep its old place.
    items_->insertWidget(static_cast<int>(kept.size()), item);
    kept.emplace(comment.id(), item);
  }
  // Items of deleted comments go once the event that deleted them is handled.
  for (auto& [id, item] : itemsById_) {
    items_->removeWidget(item);
    item->hide();
    item->deleteLater();
  }
  itemsById_ = std::move(kept);
  const bool any = !task_.comments().empty();
  count_->setText(any ? QString::number(task_.comments().size()) : QString());
  count_->setVisible(any);
  scroll_->setVisible(any);
  empty_->setVisible(!any);
}

CommentItem* CommentsSection::item(const std::string& commentId) const {
  const auto found = itemsById_.find(commentId);
  return found == itemsById_.end() ? nullptr : found->second;
}

// isHidden tells whether the label itself was hidden, so the answer is right even before the
// window is on screen, when isVisible would be false.
bool CommentsSection::showsEmptyText() const { return !empty_->isHidden(); }

QString CommentsSection::countText() const { return count_->isHidden() ? QString() : count_->text(); }

void CommentsSection::updateMentionQuery() {
  mentionQuery_ = mentionQueryAt(field_->toPlainText(), field_->textCursor().position());
  showSuggestions();
}

void CommentsSection::showSuggestions() {
  const std::optional<Space>& space = container_.read(activeSpaceProvider);
  suggestions_->setCandidates(
      mentionCandidates(mentionableMembers(space), mentionQuery_, container_.read(currentMemberIdProvider)), space);
}

void CommentsSection::insertMention(const QString& memberName) {
  const std::optional<MentionInsertion> inserted =
      insertMentionAt(field_->toPlainText(), field_->textCursor().position(), memberName);
  // Without an insertion the text, the cursor and the query stay as they are.
  if (!inserted) return;
  // Replacing the text puts the cursor at the start and emits textChanged, so updateMentionQuery
  // runs here with a position that is not the final one. That is why the cursor is set afterwards
  // and the query is then reset by hand.
  field_->setPlainText(inserted->text);
  QTextCursor cursor = field_->textCursor();
  cursor.setPosition(inserted->cursor);
  field_->setTextCursor(cursor);
  mentionQuery_.reset();
  showSuggestions();
  field_->setFocus(Qt::OtherFocusReason);
}

void CommentsSection::addComment() {
  bool added = false;
  // Refused by the disk, the comment stays in the field.
  const auto add = [&] { added = addCommentToTask(container_, task_, field_->toPlainText()); };
  if (!saveOrTell(this, "The comment", add)) return;
  // The write went through but addCommentToTask reported no new comment, so the field keeps its
  // text.
  if (!added) return;
  // Clearing emits textChanged, which also brings the mention query and the suggestions up to
  // date.
  field_->clear();
  // The list holds the new comment once the holder has reloaded; show its end after that.
  QTimer::singleShot(0, this, [list = QPointer<QScrollArea>(scroll_)] {
    if (!list || !list->isVisible()) return;
    // The content takes its new size at once, so that the scroll bar's maximum already counts the
    // new comment when it is read on the next line.
    list->widget()->adjustSize();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  });
}

}  // namespace velmora
