#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "app/boards/board_template.h"
#include "app/theme/theme_palette.h"
#include "app/ui/widgets/animated_value.h"
#include "app/ui/widgets/hover_aware_widget.h"

class QLabel;
class QLineEdit;

namespace velmora {

class BlurredDialogRoute;
class StateContainer;
class TemplateChip;

// A text button of the new-board dialog; the primary one is filled with the accent.
class NewBoardDialogButton : public HoverAwareWidget {
  Q_OBJECT

 public:
  NewBoardDialogButton(QString label, bool primary, std::function<void()> action, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  void click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverChanged() override;

 private:
  QString label_;
  bool primary_;
  std::function<void()> action_;
  AnimatedValue<qreal> highlight_;
};

// A new board of the current space: its name and one of the column templates. It neither selects
// nor opens the board, and puts it in no folder.
class NewBoardDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPanelWidth = 420;

  NewBoardDialog(StateContainer& container, std::optional<std::string> initialName, QWidget* parent = nullptr);

  QLineEdit* nameField() const { return name_; }
  const BoardTemplate& selectedTemplate() const;
  void selectTemplate(const std::string& name);
  QString previewText() const;
  // The template chips in their order.
  std::vector<QWidget*> chips() const;
  NewBoardDialogButton* createButton() const { return create_; }
  NewBoardDialogButton* cancelButton() const { return cancel_; }
  QRect panelRect() const;

  // Creates the board from the trimmed name and the chosen template, then closes; a blank name
  // does nothing.
  void createBoardFromDialog();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();

  StateContainer* container_;
  ThemePalette palette_;
  std::string selected_ = "kanban";
  QLineEdit* name_;
  std::vector<TemplateChip*> chips_;
  QLabel* preview_;
  NewBoardDialogButton* cancel_;
  NewBoardDialogButton* create_;
};

// The dialog as the New menu and the boards sidebar open it.
NewBoardDialog* newBoardDialogBuilder(StateContainer& container, std::optional<std::string> initialName = std::nullopt);
BlurredDialogRoute* showNewBoardDialog(QWidget* context, StateContainer& container,
                                       std::optional<std::string> initialName = std::nullopt);
// The dialog with the search text as the board's name.
BlurredDialogRoute* newBoardFromSearch(QWidget* context, StateContainer& container, const std::string& query);

}  // namespace velmora
