#include "app/sync/dialogs/views/connect_server_dialog.h"

#include <QCoroSignal>
#include <QLineEdit>
#include <QPointer>
#include <exception>
#include <memory>

#include "app/data/providers/auth_state.h"
#include "app/model/session/profile_connector.h"
#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"
#include "app/ui/widgets/blurred_dialog_route.h"

namespace velmora {

namespace {

// Carries a dialog's result past the dialog: the route deletes the dialog as it finishes, and
// an awaited signal is delivered queued, so awaiting the dialog's own signal would never resume.
class ConnectDialogOutcome : public QObject {
  Q_OBJECT

 signals:
  void decided(int result);
};

QString connectExplanation(StateContainer& container) {
  const std::optional<Account>& account = container.read(authStateProvider).account;
  const QString email = account ? QString::fromStdString(account->email()) : QString();
  return QStringLiteral("Confirm your password for %1 so team spaces can sync.").arg(email);
}

}  // namespace

ConnectServerDialog::ConnectServerDialog(StateContainer& container, QWidget* parent)
    : SpaceDialog({.width = kWidth,
                   .title = QStringLiteral("Connect to the server"),
                   .text = connectExplanation(container),
                   .hint = QStringLiteral("Password"),
                   .action = QStringLiteral("Connect"),
                   .hiddenInput = true},
                  parent),
      container_(container) {
  setObjectName(QStringLiteral("connectServerDialog"));
}

void ConnectServerDialog::submit() { static_cast<void>(connectToServer()); }

QCoro::Task<> ConnectServerDialog::connectToServer() {
  const QPointer<ConnectServerDialog> self(this);
  markDialogBusy();
  try {
    const std::optional<std::string> failure =
        co_await profileConnector(container_).connectProfile(field()->text().toStdString());
    if (self && isVisible()) finishDialogOperation(failure);
  } catch (const std::exception& error) {
    // The dialog stays busy and can only be dismissed; the failure must not reach the event loop.
    logError("Serververbindung fehlgeschlagen", error, currentStackTrace());
  }
}

QCoro::Task<bool> showConnectServerDialog(QWidget* context, StateContainer& container) {
  auto* dialog = new ConnectServerDialog(container);
  const auto outcome = std::make_unique<ConnectDialogOutcome>();
  QObject::connect(dialog, &QDialog::finished, outcome.get(), &ConnectDialogOutcome::decided);
  showBlurredDialog(context, dialog);
  const int result = co_await qCoro(outcome.get(), &ConnectDialogOutcome::decided);
  co_return result == QDialog::Accepted;
}

}  // namespace velmora

#include "connect_server_dialog.moc"
