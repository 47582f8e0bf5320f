#pragma once

#include <QString>
#include <QWidget>

namespace velmora {

// The failure's own text in a rounded, bordered box: at most four lines, the rest cut with an
// ellipsis, so a long stack of causes cannot push the ways out off the screen.
class DataErrorTextBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxLines = 4;

  explicit DataErrorTextBox(QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  // The lines shown at the box's current width, the last one elided when text was left over.
  QStringList shownLines() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList linesFor(int textWidth) const;

  QString text_;
};

}  // namespace velmora
