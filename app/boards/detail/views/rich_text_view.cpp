/*
 * Lays out and draws a text document in a widget whose height depends on its width. Size queries
 * and painting share one document, so each sets the text width it needs first.
 */
#include "app/boards/detail/views/rich_text_view.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace velmora {

RichTextView::RichTextView(QWidget* parent) : QWidget(parent) {
  document_.setDocumentMargin(0);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void RichTextView::documentChanged() {
  updateGeometry();
  update();
}

int RichTextView::heightForWidth(int width) const {
  document_.setTextWidth(width);
  return static_cast<int>(std::ceil(document_.size().height()));
}

QSize RichTextView::sizeHint() const {
  const int width = static_cast<int>(std::ceil(document_.idealWidth()));
  return {width, heightForWidth(this->width() > 0 ? this->width() : width)};
}

QSize RichTextView::minimumSizeHint() const { return {0, heightForWidth(width() > 0 ? width() : 1)}; }

void RichTextView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  document_.setTextWidth(width());
}

void RichTextView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Set again because a height query for another width may have run since the last resize.
  document_.setTextWidth(width());
  document_.drawContents(&painter, rect());
}

void setLineHeight(QTextDocument& document, qreal factor) {
  QTextCursor cursor(&document);
  cursor.select(QTextCursor::Document);
  QTextBlockFormat block;
  // Proportional heights are given in percent, so a factor of 1.5 becomes 150.
  block.setLineHeight(factor * 100, QTextBlockFormat::ProportionalHeight);
  // Merging changes the line height alone and leaves the blocks' other properties, such as
  // alignment, as they are.
  cursor.mergeBlockFormat(block);
}

}  // namespace velmora
