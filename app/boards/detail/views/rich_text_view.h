#pragma once

#include <QTextDocument>
#include <QWidget>

namespace velmora {

// Read-only text laid out by a text document, so single ranges can carry their own character
// format and lines their own height; as tall as the text at the view's width.
class RichTextView : public QWidget {
  Q_OBJECT

 public:
  explicit RichTextView(QWidget* parent = nullptr);

  QTextDocument& document() { return document_; }
  // Call after changing the document.
  void documentChanged();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  mutable QTextDocument document_;
};

// Gives every block of the document a line height of `factor` times the font's.
void setLineHeight(QTextDocument& document, qreal factor);

}  // namespace velmora
