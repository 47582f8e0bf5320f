#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "app/theme/theme_palette.h"

class QLineEdit;

namespace velmora {

class BlurredDialogRoute;
class StateContainer;

// "New list": a name field with Cancel and Add. The name is added exactly as typed (a name of
// blanks too); an empty field adds nothing and the dialog stays open.
class NewListDialog : public QDialog {
  Q_OBJECT

 public:
  NewListDialog(const ThemePalette& palette, std::function<void(const std::string&)> onAdd, QWidget* parent = nullptr);
  QLineEdit* nameField() const { return field_; }
  void addList();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ThemePalette palette_;
  std::function<void(const std::string&)> onAdd_;
  QLineEdit* field_;
};

// Opens "New list" for the board over the window of `context`.
BlurredDialogRoute* showNewListDialog(QWidget* context, StateContainer& container, const std::string& boardId);

}  // namespace velmora
