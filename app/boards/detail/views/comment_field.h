#pragma once

#include "app/boards/detail/views/growing_text_edit.h"

namespace velmora {

// The field a comment is written in: one to four lines. The main Return key without Shift is
// taken from the field (it picks a mention or sends); Shift+Return and the keypad's Enter
// insert a line break as usual.
class CommentField : public GrowingTextEdit {
  Q_OBJECT

 public:
  explicit CommentField(QWidget* parent = nullptr);

 signals:
  void returnPressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velmora
