/*
 * Builds the sidebar's small dialogs for typing a name and for deleting a board. The buttons only
 * accept or reject; the work is done on the dialog's finished signal, so button, Enter and
 * dismissal share one path. Renaming a board is the name prompt with a callback that passes the
 * text on. Both board dialogs also watch the board list while they are open.
 */
#include "app/boards/sidebar/views/board_sidebar_dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "app/model/boards/board_list_notifier.h"
#include "app/boards/sidebar/board_sidebar_actions.h"
#include "app/ui/dialogs/views/library_dialog.h"
#include "app/ui/widgets/plain_dialog_route.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {
namespace {

const QColor kBoardDeleteRed(0xEF, 0x44, 0x44);

// A dialog of a board closes, saying so, once the board is gone.
void closeWhenBoardGoes(QDialog* dialog, StateContainer& container, const std::string& boardId) {
  closeWhenRecordGoes(
      dialog, container, boardsProvider,
      [boardId](const std::vector<Board>& boards) {
        // Tells whether the board still exists. The id is captured by copy because the check runs
        // on later list changes, after this function has returned.
        return std::ranges::any_of(boards, [&](const Board& each) { return each.id() == boardId; });
      },
      QStringLiteral("This board was deleted"));
}

}  // namespace

LibraryDialog* showNamePrompt(QWidget* context, const QString& confirm, const QString& title, const QString& initial,
                              std::function<void(std::optional<QString>)> done) {
  auto* dialog = new LibraryDialog(title);
  QLineEdit* field = dialog->addNameField(initial, QString());
  QPushButton* cancel = dialog->addButton(QStringLiteral("Cancel"));
  QPushButton* ok = dialog->addButton(confirm, resolveAccentColor(paletteOf()));
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
  QObject::connect(field, &QLineEdit::returnPressed, dialog, [dialog] { dialog->accept(); });
  // Dismissing through the barrier or Escape rejects as well.
  QObject::connect(dialog, &QDialog::finished, dialog, [field, done = std::move(done)](int result) {
    // An empty callback is allowed; calling an empty std::function would throw.
    if (!done) return;
    if (result == QDialog::Accepted) {
      // "  Ideas " arrives as "Ideas", and a field of blanks arrives as an empty string, which is
      // still a confirmation and has to be told apart from none.
      done(field->text().trimmed());
    } else {
      done(std::nullopt);
    }
  });
  showPlainDialog(context, dialog);
  field->setFocus();
  return dialog;
}

LibraryDialog* showRenameBoardDialog(QWidget* context, StateContainer& container, const Board& board) {
  LibraryDialog* dialog =
      showNamePrompt(context, QStringLiteral("Rename"), QStringLiteral("Rename board"), QString::fromStdString(board.name()),
                     [&container, board](std::optional<QString> typed) {
                       // Only a cancel is stopped here. An empty name is passed on, unlike in the
                       // folder prompts, which test for it themselves.
                       if (typed) renameBoard(container, board, *typed);
                     });
  closeWhenBoardGoes(dialog, container, board.id());
  return dialog;
}

LibraryDialog* showDeleteBoardDialog(QWidget* context, StateContainer& container, const Board& board) {
  auto* dialog = new LibraryDialog(deleteBoardTitle(board));
  dialog->addText(deleteBoardText(cardCountOfBoard(container, board.id())));
  QPushButton* cancel = dialog->addButton(QStringLiteral("Cancel"));
  QPushButton* remove = dialog->addButton(QStringLiteral("Delete"), kBoardDeleteRed);
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
  QObject::connect(remove, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
  // Bound to the result and not to the Delete button, so a cancel or dismissal ends here without
  // effect. The id is enough for the deletion, so no copy of the board is kept.
  QObject::connect(dialog, &QDialog::finished, dialog, [&container, id = board.id()](int result) {
    if (result == QDialog::Accepted) container.notifier(boardsProvider).deleteBoard(id);
  });
  showPlainDialog(context, dialog);
  closeWhenBoardGoes(dialog, container, board.id());
  return dialog;
}

}  // namespace velmora
