#pragma once

#include <QDialog>

#include <functional>

#include "app/theme/theme_palette.h"

namespace velmora {

// "Delete event?" with the way back ("Undo with Ctrl+Z."): Delete runs onDelete and closes,
// Cancel, Escape or a click beside it only closes.
class DeleteEventDialog : public QDialog {
  Q_OBJECT

 public:
  DeleteEventDialog(const ThemePalette& palette, const QString& undoHint, std::function<void()> onDelete,
                    QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ThemePalette palette_;
  std::function<void()> onDelete_;
};

}  // namespace velmora
