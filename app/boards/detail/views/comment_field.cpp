#include "app/boards/detail/views/comment_field.h"

#include <QKeyEvent>

#include "app/boards/detail/views/detail_field_style.h"

namespace velmora {

CommentField::CommentField(QWidget* parent) : GrowingTextEdit(1, 4, parent) {
  DetailFieldStyle::apply(this, QStringLiteral("Write a comment…  @ to mention"));
}

void CommentField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return && !(event->modifiers() & Qt::ShiftModifier)) {
    // A held key sends or picks once; its repeats are swallowed so they add no line breaks.
    event->accept();
    if (!event->isAutoRepeat()) emit returnPressed();
    return;
  }
  GrowingTextEdit::keyPressEvent(event);
}

}  // namespace velmora
