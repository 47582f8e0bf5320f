#pragma once

#include <QDialog>

#include <functional>

#include "app/theme/theme_palette.h"

namespace velmora {

// A question such as "Delete event?", optionally with a line below it: Delete runs onDelete and
// closes, Cancel, Escape or a click beside it only closes.
class DeleteEventDialog : public QDialog {
  Q_OBJECT

 public:
  DeleteEventDialog(const ThemePalette& palette, const QString& title, const QString& text,
                    std::function<void()> onDelete, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ThemePalette palette_;
  std::function<void()> onDelete_;
};

}  // namespace velmora
