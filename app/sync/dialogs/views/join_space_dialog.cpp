/*
 * Takes the typed link through to a joined space. Submitting starts a coroutine that, when there
 * is no token, first awaits the connect dialog, then hands the link to the sync controller and
 * ends with its result: no text closes the dialog, a text is shown as the error. The dialog can be
 * deleted during either wait, so a QPointer is tested before its members are used again.
 */
#include "app/sync/dialogs/views/join_space_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <exception>

#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"
#include "app/sync/dialogs/views/connect_server_dialog.h"
#include "app/sync/sync_controller.h"
#include "app/sync/sync_providers.h"

namespace velmora {

namespace {

// Read at each call, because the token may arrive between opening the dialog and pressing Join.
bool hasServerSession(StateContainer& container) { return container.read(syncControllerProvider).token.has_value(); }

}  // namespace

JoinSpaceDialog::JoinSpaceDialog(StateContainer& container, QWidget* parent)
    : SpaceDialog({.width = kWidth,
                   .title = QStringLiteral("Join a team space"),
                   .text = hasServerSession(container)
                               ? QStringLiteral("Paste the invite link you were sent.")
                               : QStringLiteral("Paste the link. If there is no server connection yet, Velmora will "
                                                "tell you after you press Join."),
                   .hint = QStringLiteral("http://localhost:8790/join/k7m2p9qx"),
                   .action = QStringLiteral("Join")},
                  parent),
      container_(container) {
  setObjectName(QStringLiteral("joinSpaceDialog"));
}

void JoinSpaceDialog::submit() {
  // The connect dialog above this one may still be open; a second Enter waits for it.
  if (connecting_) return;
  static_cast<void>(joinSpace());
}

QCoro::Task<> JoinSpaceDialog::joinSpace() {
  const QPointer<JoinSpaceDialog> self(this);
  try {
    if (!hasServerSession(container_)) {
      // The dialog is not marked busy during this wait, so only this flag keeps submit from
      // opening a second connect dialog.
      connecting_ = true;
      const bool connected = co_await showConnectServerDialog(this, container_);
      if (!self) co_return;
      connecting_ = false;
      // Dismissing the connect dialog leaves the link in place for another try; if this dialog was
      // closed meanwhile, nothing is joined.
      if (!connected || !isVisible()) co_return;
    }
    markDialogBusy();
    const std::optional<std::string> failure =
        co_await container_.notifier(syncControllerProvider).joinSpaceByLink(field()->text().toStdString());
    if (self && isVisible()) finishDialogOperation(failure);
  } catch (const std::exception& error) {
    // The dialog stays busy and can only be dismissed; the failure must not reach the event loop.
    logError("Beitritt zum Space fehlgeschlagen", error, currentStackTrace());
  }
}

}  // namespace velmora
