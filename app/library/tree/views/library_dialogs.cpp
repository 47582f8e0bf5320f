/*
 * Builds the library's dialogs for creating, renaming and deleting brainstorms and folders. Each
 * one is assembled with Cancel first, has its confirming button connected, is then shown over the
 * context widget and returned to the caller. Dialogs about an existing record are also watched, so
 * they close when that record disappears. The lambdas keep a reference to the container, which
 * must therefore outlive the dialogs, but copies of the ids and names' owners they need.
 */
#include "app/library/tree/views/library_dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/tree/library_actions.h"
#include "app/ui/dialogs/views/library_dialog.h"
#include "app/ui/widgets/plain_dialog_route.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

namespace {

// The caret goes into the name once the dialog is on screen and its route has settled; a focus
// set while it is still being shown is lost, and the field shows no caret until clicked.
void focusNameField(QLineEdit* field) {
  field->setFocus(Qt::OtherFocusReason);
  // A zero delay runs this once control is back in the event loop. With the field as context, the
  // call is dropped if the dialog and its field are destroyed before then.
  QTimer::singleShot(0, field, [field] {
    field->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
  });
}

const QColor kDeleteColor(0xEF, 0x44, 0x44);

QColor paletteAccent() { return resolveAccentColor(paletteOf()); }

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A dialog of a brainstorm or a folder closes, saying so, once its record is gone.
void closeWhenBrainstormGoes(QDialog* dialog, StateContainer& container, const std::string& id) {
  // The predicate tells whether the record still exists. It holds its own copy of the id because
  // it is used after this function has returned, when the caller's string may be gone.
  closeWhenRecordGoes(
      dialog, container, brainstormsProvider,
      [id](const std::vector<Brainstorm>& brainstorms) {
        return std::ranges::any_of(brainstorms, [&](const Brainstorm& each) { return each.id() == id; });
      },
      QStringLiteral("This brainstorm was deleted"));
}
void closeWhenFolderGoes(QDialog* dialog, StateContainer& container, const std::string& id) {
  closeWhenRecordGoes(
      dialog, container, foldersProvider,
      [id](const std::vector<Folder>& folders) {
        return std::ranges::any_of(folders, [&](const Folder& each) { return each.id() == id; });
      },
      QStringLiteral("This folder was deleted"));
}

// Wrapped around each new dialog before its other buttons are added, so Cancel is the first button
// in all of them.
LibraryDialog* withCancel(LibraryDialog* dialog) {
  QPushButton* cancel = dialog->addButton(QStringLiteral("Cancel"));
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { closeDialog(dialog); });
  return dialog;
}

}  // namespace

LibraryDialog* showNewBrainstormDialog(QWidget* context, StateContainer& container, const std::string& name,
                                       const std::optional<std::string>& folderId) {
  auto* dialog = withCancel(new LibraryDialog(QStringLiteral("New brainstorm")));
  QLineEdit* field = dialog->addNameField(qt(name), QStringLiteral("Brainstorm name"));
  QPushButton* create = dialog->addButton(QStringLiteral("Create"), paletteAccent());
  // Shared by the Create button and the Return key. An empty name does nothing and leaves the
  // dialog open; otherwise the text is copied out first, so creating the brainstorm does not need
  // the field after the dialog has closed.
  const auto submit = [dialog, field, &container, folderId] {
    const std::string typed = field->text().toStdString();
    if (typed.empty()) return;
    dialog->accept();
    createBrainstormFromDialog(container, typed, folderId);
  };
  QObject::connect(create, &QPushButton::clicked, dialog, submit);
  QObject::connect(field, &QLineEdit::returnPressed, dialog, submit);
  showPlainDialog(context, dialog);
  focusNameField(field);
  return dialog;
}

LibraryDialog* showFolderNameDialog(QWidget* context, StateContainer& container,
                                    const std::optional<std::string>& parentId,
                                    const std::optional<Folder>& folderToRename) {
  auto* dialog = withCancel(
      new LibraryDialog(folderToRename ? QStringLiteral("Rename folder") : QStringLiteral("New folder")));
  QLineEdit* field =
      dialog->addNameField(folderToRename ? qt(folderToRename->name()) : QString(), QStringLiteral("Folder name"));
  QPushButton* save = dialog->addButton(QStringLiteral("Save"), paletteAccent());
  // Just the id is kept, and its presence is what makes submitFolderName rename instead of adding
  // a folder.
  std::optional<std::string> renamed;
  if (folderToRename) renamed = folderToRename->id();
  const auto submit = [dialog, field, &container, parentId, renamed] {
    // Saving can change the folder list, which the watcher of a rename dialog listens to, so the
    // dialog may be closed or destroyed by the time the call returns. The guarded pointer and the
    // visibility check keep accept from reaching a dialog that is gone or already closed. A blank
    // name returns before that, and the dialog stays open for another try.
    const QPointer<LibraryDialog> open(dialog);
    if (!submitFolderName(container, field->text().toStdString(), parentId, renamed)) return;
    if (open && open->isVisible()) open->accept();
  };
  QObject::connect(save, &QPushButton::clicked, dialog, submit);
  QObject::connect(field, &QLineEdit::returnPressed, dialog, submit);
  showPlainDialog(context, dialog);
  // A new folder has no record yet, so there is nothing to watch until it is saved.
  if (folderToRename) closeWhenFolderGoes(dialog, container, folderToRename->id());
  focusNameField(field);
  return dialog;
}

LibraryDialog* showRenameBrainstormDialog(QWidget* context, StateContainer& container, const Brainstorm& brainstorm) {
  auto* dialog = withCancel(new LibraryDialog(QStringLiteral("Rename")));
  QLineEdit* field = dialog->addNameField(qt(brainstorm.name()), QString());
  QPushButton* save = dialog->addButton(QStringLiteral("Save"), paletteAccent());
  QObject::connect(save, &QPushButton::clicked, dialog, [dialog, field, &container, id = brainstorm.id()] {
    const std::string typed = field->text().toStdString();
    if (typed.empty()) return;
    // The brainstorm as it is now: the API or a sync may have moved it since the dialog opened.
    const std::vector<Brainstorm>& brainstorms = container.read(brainstormsProvider);
    const auto current = std::ranges::find_if(brainstorms, [&](const Brainstorm& each) { return each.id() == id; });
    // The new name is put on a copy of the current record, which keeps its other fields, such as a
    // folder it was moved to meanwhile. If the brainstorm is gone, nothing is stored and the
    // dialog just closes.
    if (current != brainstorms.end()) container.notifier(brainstormsProvider).updateBrainstorm(current->copyWith({.name = typed}));
    dialog->accept();
  });
  showPlainDialog(context, dialog);
  closeWhenBrainstormGoes(dialog, container, brainstorm.id());
  focusNameField(field);
  return dialog;
}

LibraryDialog* confirmDeleteFolder(QWidget* context, StateContainer& container, const Folder& folder) {
  auto* dialog = withCancel(new LibraryDialog(QStringLiteral("Delete folder?")));
  dialog->addText(QStringLiteral("\u201C%1\u201D will be permanently deleted, including all subfolders and brainstorms.")
                      .arg(qt(folder.name())));
  QPushButton* remove = dialog->addButton(QStringLiteral("Delete"), kDeleteColor);
  QObject::connect(remove, &QPushButton::clicked, dialog, [dialog, &container, id = folder.id()] {
    // Closes before deleting: the delete removes the very record that closeWhenFolderGoes watches,
    // and an open dialog would be told that its folder was deleted.
    dialog->accept();
    deleteFolderTree(container, id);
  });
  showPlainDialog(context, dialog);
  closeWhenFolderGoes(dialog, container, folder.id());
  return dialog;
}

LibraryDialog* confirmDeleteBrainstorm(QWidget* context, StateContainer& container, const Brainstorm& brainstorm,
                                       const std::vector<Brainstorm>& listAtMenuOpen) {
  // Read before the dialog opens and kept for the click, so a selection that changes while the
  // dialog is up does not alter which case the delete follows.
  const bool wasSelected = container.read(selectedBrainstormIdProvider) == brainstorm.id();
  auto* dialog = withCancel(new LibraryDialog(QStringLiteral("Delete?")));
  dialog->addText(QStringLiteral("All nodes will be deleted."));
  QPushButton* remove = dialog->addButton(QStringLiteral("Delete"), kDeleteColor);
  QObject::connect(remove, &QPushButton::clicked, dialog,
                   [dialog, &container, id = brainstorm.id(), wasSelected, listAtMenuOpen] {
                     // As with folders, the dialog closes first, so its own delete does not set
                     // off the notice meant for a brainstorm removed elsewhere.
                     dialog->accept();
                     deleteBrainstormFromMenu(container, id, wasSelected, listAtMenuOpen);
                   });
  showPlainDialog(context, dialog);
  closeWhenBrainstormGoes(dialog, container, brainstorm.id());
  return dialog;
}

}  // namespace velmora
