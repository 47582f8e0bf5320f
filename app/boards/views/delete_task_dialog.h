#pragma once

#include <QDialog>

#include <functional>

#include "app/theme/theme_palette.h"

namespace velmora {

class BlurredDialogRoute;

// "Delete task?": the main Enter key or the Delete button runs onDelete and closes the dialog;
// Escape, Cancel or a click beside it closes it. The keypad's Enter does nothing, so a stray
// press on the number block never deletes a card.
class DeleteTaskDialog : public QDialog {
  Q_OBJECT

 public:
  DeleteTaskDialog(const ThemePalette& palette, std::function<void()> onDelete, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void deleteAndClose();

  ThemePalette palette_;
  std::function<void()> onDelete_;
};

}  // namespace velmora
