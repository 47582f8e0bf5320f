#pragma once

#include <QStringList>

#include <functional>
#include <optional>

#include "app/data/records/comment.h"
#include "app/data/records/space.h"
#include "app/ui/widgets/hover_aware_widget.h"

class QHBoxLayout;
class QVBoxLayout;

namespace velmora {

class CommentAuthorAvatar;
class DetailIconButton;
class GrowingTextEdit;
class RichTextView;
class SlotLabel;
class TextLinkButton;

// One comment of the list: author, time and text; "Edit" and "Delete" show under the pointer.
// The section keeps one item per comment id, so hover and editing stay with their comment when
// the list is rebuilt.
class CommentItem : public HoverAwareWidget {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void(const QString& text)> edit;
    std::function<void()> remove;
  };

  CommentItem(Comment comment, QString timeLabel, Actions actions, QWidget* parent = nullptr);

  // New data for the same comment; an edit in progress stays.
  void setComment(Comment comment, QString timeLabel, const std::optional<Space>& activeSpace,
                  const QStringList& nameWords);

  const Comment& comment() const { return comment_; }
  bool isEditing() const { return editing_; }
  QString timeLabel() const;
  DetailIconButton* editButton() const { return editButton_; }
  DetailIconButton* deleteButton() const { return deleteButton_; }
  GrowingTextEdit* editField() const { return editField_; }
  TextLinkButton* saveButton() const { return saveButton_; }
  TextLinkButton* cancelButton() const { return cancelButton_; }
  RichTextView* textView() const { return text_; }

  void startEditing();
  void saveEdit();
  void cancelEdit();

 protected:
  void hoverChanged() override;

 private:
  void rebuildHeader(const std::optional<Space>& activeSpace);
  void showMode();

  Comment comment_;
  Actions actions_;
  bool editing_ = false;
  QHBoxLayout* header_;
  SlotLabel* time_;
  DetailIconButton* editButton_;
  DetailIconButton* deleteButton_;
  RichTextView* text_;
  QWidget* editArea_;
  GrowingTextEdit* editField_;
  TextLinkButton* saveButton_;
  TextLinkButton* cancelButton_;
  QWidget* author_ = nullptr;
};

}  // namespace velmora
