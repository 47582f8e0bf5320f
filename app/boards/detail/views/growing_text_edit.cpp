#include "app/boards/detail/views/growing_text_edit.h"
#include "app/ui/widgets/plain_text_input.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace velmora {

GrowingTextEdit::GrowingTextEdit(int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent), minLines_(minLines), maxLines_(maxLines) {
  keepTextFieldPlain(this);
  document()->setDocumentMargin(0);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fitHeight);
  fitHeight();
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  fitHeight();
}

void GrowingTextEdit::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitHeight();
}

void GrowingTextEdit::fitHeight() {
  // The plain text layout counts wrapped lines as its height.
  int wrapped = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    wrapped += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
  }
  // An empty field shows its whole hint, on as many lines as it wraps to in the field.
  if (document()->isEmpty() && !placeholderText().isEmpty()) {
    const int width = std::max(1, viewport()->width());
    const QRect hint = fontMetrics().boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, placeholderText());
    wrapped = std::max(wrapped, static_cast<int>(std::ceil(hint.height() / double(fontMetrics().lineSpacing()))));
  }
  lines_ = std::clamp(wrapped, minLines_, maxLines_);
  // Frame, padding and border: whatever the field adds around its viewport.
  const int chrome = std::max(0, this->height() - viewport()->height());
  const int height = lines_ * fontMetrics().lineSpacing() + chrome + 2;
  if (this->height() != height) setFixedHeight(height);
  setVerticalScrollBarPolicy(wrapped > maxLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

}  // namespace velmora
