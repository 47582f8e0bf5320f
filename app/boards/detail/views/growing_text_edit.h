#pragma once

#include <QPlainTextEdit>

namespace velmora {

// A multi-line field whose height follows its text between a least and a most number of lines;
// beyond the most it scrolls.
class GrowingTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  GrowingTextEdit(int minLines, int maxLines, QWidget* parent = nullptr);

  int visibleLines() const { return lines_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitHeight();
  int minLines_;
  int maxLines_;
  int lines_ = 0;
};

}  // namespace velmora
