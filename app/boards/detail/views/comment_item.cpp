/*
 * Shows one comment with its author, time and text, and lets it be edited in place. The
 * constructor builds both the reading and the editing part, setComment fills in the content, and
 * showMode decides from editing_ and the hover state what is visible. Saving and deleting go out
 * through actions_; the new text appears once the owner calls setComment again.
 */
#include "app/boards/detail/views/comment_item.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/boards/detail/views/comment_author_avatar.h"
#include "app/boards/detail/views/detail_field_style.h"
#include "app/boards/detail/views/detail_icon_button.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/boards/detail/views/detail_text_button.h"
#include "app/boards/detail/views/growing_text_edit.h"
#include "app/boards/detail/views/mention_rich_text.h"
#include "app/boards/detail/views/rich_text_view.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

// The author and the text stay empty until setComment is called, which needs the active space and
// the name words that are not passed here. The edit and remove actions are called unchecked, so
// both must be set.
CommentItem::CommentItem(Comment comment, QString timeLabel, Actions actions, QWidget* parent)
    : HoverAwareWidget(parent), comment_(std::move(comment)), actions_(std::move(actions)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 14);
  column->setSpacing(0);

  header_ = new QHBoxLayout;
  header_->setSpacing(0);
  time_ = new SlotLabel(timeLabel, bodyFont(10), slotColor(&ThemePreset::textMuted));
  editButton_ = new DetailIconButton(icons::edit, "Edit");
  deleteButton_ = new DetailIconButton(icons::close, "Delete");
  header_->addWidget(time_);
  header_->addStretch(1);
  header_->addWidget(editButton_);
  header_->addWidget(deleteButton_);
  // The buttons come and go with the pointer; the row keeps its height meanwhile.
  for (QWidget* button : {static_cast<QWidget*>(editButton_), static_cast<QWidget*>(deleteButton_)}) {
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
  }
  column->addLayout(header_);
  column->addSpacing(4);

  text_ = new RichTextView;
  column->addWidget(text_);

  editArea_ = new QWidget;
  auto* editColumn = new QVBoxLayout(editArea_);
  editColumn->setContentsMargins(0, 0, 0, 0);
  editColumn->setSpacing(6);
  editField_ = new GrowingTextEdit(1, 6);
  DetailFieldStyle::apply(editField_, QString());
  editColumn->addWidget(editField_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  saveButton_ = new DetailTextButton("save", true);
  cancelButton_ = new DetailTextButton("cancel", false);
  buttons->addWidget(saveButton_);
  buttons->addWidget(cancelButton_);
  buttons->addStretch(1);
  editColumn->addLayout(buttons);
  column->addWidget(editArea_);

  connect(editButton_, &DetailIconButton::clicked, this, &CommentItem::startEditing);
  connect(deleteButton_, &DetailIconButton::clicked, this, [this] { actions_.remove(); });
  connect(saveButton_, &QAbstractButton::clicked, this, &CommentItem::saveEdit);
  connect(cancelButton_, &QAbstractButton::clicked, this, &CommentItem::cancelEdit);
  // Without this first call the edit area and the two hover buttons would show from the start.
  showMode();
}

// Leaves editing_ and the edit field alone, so an update arriving during an edit does not discard
// what has been typed.
void CommentItem::setComment(Comment comment, QString timeLabel, const std::optional<Space>& activeSpace,
                             const QStringList& nameWords) {
  comment_ = std::move(comment);
  time_->setText(timeLabel);
  rebuildHeader(activeSpace);
  QTextCharFormat base;
  base.setFont(bodyFont(13));
  base.setForeground(paletteOf(this).preset.text);
  // The text goes in before the line height is set on the document, and documentChanged follows
  // once both are done.
  mentionRichText(text_->document(), QString::fromStdString(comment_.text()), base, paletteOf(this), nameWords);
  setLineHeight(text_->document(), 1.4);
  text_->documentChanged();
}

QString CommentItem::timeLabel() const { return time_->text(); }

void CommentItem::rebuildHeader(const std::optional<Space>& activeSpace) {
  if (author_) {
    header_->removeWidget(author_);
    delete author_;
    // Cleared because the return below may leave the header without an author; a stale pointer
    // would be deleted again on the next call.
    author_ = nullptr;
  }
  const std::optional<std::string>& name = comment_.authorName();
  // Without a name there is neither avatar nor name label, and the header begins with the time.
  if (!name || name->empty()) return;
  author_ = new QWidget;
  auto* row = new QHBoxLayout(author_);
  row->setContentsMargins(0, 0, 8, 0);
  row->setSpacing(6);
  row->addWidget(new CommentAuthorAvatar(name, comment_.authorId(), activeSpace));
  row->addWidget(new SlotLabel(QString::fromStdString(*name), bodyFont(10.5, 600), slotColor(&ThemePreset::textSecondary)));
  // Index 0 puts the author in front of the time, which the constructor added first.
  header_->insertWidget(0, author_);
}

void CommentItem::startEditing() {
  // Filled from the comment on each start, so text from a cancelled edit does not come back.
  editField_->setPlainText(QString::fromStdString(comment_.text()));
  editing_ = true;
  // The edit area is shown before the focus is set, as a hidden field could not take it at once.
  showMode();
  editField_->setFocus(Qt::OtherFocusReason);
  editField_->moveCursor(QTextCursor::End);
}

void CommentItem::saveEdit() {
  const QString text = editField_->toPlainText().trimmed();
  // Editing ends before the action is called, so the item is back in reading mode if the owner
  // updates it from within that call.
  editing_ = false;
  showMode();
  // A blank text closes the edit and keeps the comment as it was. As the text is trimmed, "Hi "
  // over a stored "Hi" is no change either.
  if (!text.isEmpty() && text.toStdString() != comment_.text()) actions_.edit(text);
}

void CommentItem::cancelEdit() {
  editing_ = false;
  showMode();
}

void CommentItem::hoverChanged() { showMode(); }

void CommentItem::showMode() {
  text_->setVisible(!editing_);
  editArea_->setVisible(editing_);
  // Both buttons need the pointer over the item and no running edit, so a comment cannot be
  // deleted from its header while its text is being edited.
  editButton_->setVisible(isHovered() && !editing_);
  deleteButton_->setVisible(isHovered() && !editing_);
}

}  // namespace velmora
