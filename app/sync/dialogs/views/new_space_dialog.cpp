/*
 * Creates a space from the typed name in one synchronous pass: submit trims the name, creates the
 * space, selects it and closes the dialog. Nothing is awaited, so no pointer guard is needed as in
 * dialogs that wait for a server.
 */
#include "app/sync/dialogs/views/new_space_dialog.h"

#include <QLineEdit>
#include <exception>

#include "app/data/providers/core_providers.h"
#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"
#include "app/sync/spaces/create_space.h"

namespace velmora {

// The work ends before control returns to the event loop, so a spinner would get no chance to
// turn.
NewSpaceDialog::NewSpaceDialog(StateContainer& container, QWidget* parent)
    : SpaceDialog({.width = kWidth,
                   .title = QStringLiteral("New space"),
                   .text = QStringLiteral("A team space holds its own boards, brainstorms and week. It never mixes "
                                          "with your private space."),
                   .hint = QStringLiteral("Team name"),
                   .action = QStringLiteral("Create"),
                   .hasErrorLine = false,
                   .fieldDisabledWhileBusy = false,
                   .progressWhileBusy = false},
                  parent),
      container_(container) {
  setObjectName(QStringLiteral("newSpaceDialog"));
}

void NewSpaceDialog::submit() {
  const std::string name = field()->text().trimmed().toStdString();
  if (name.empty()) return;
  // There is no error line to clear, so this sets the busy state directly instead of going through
  // markDialogBusy.
  setBusy(true);
  try {
    const Space space = createSpace(container_, name, 0);
    // Selecting needs the id of the new space, so it can only follow the creation.
    container_.notifier(currentSpaceIdProvider).selectSpace(space.id());
    if (isVisible()) accept();
  } catch (const std::exception& error) {
    // The dialog stays busy and can only be dismissed; the failure must not reach the event loop.
    logError("Space konnte nicht angelegt werden", error, currentStackTrace());
  }
}

}  // namespace velmora
