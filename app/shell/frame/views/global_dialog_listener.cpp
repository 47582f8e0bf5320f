#include "app/shell/frame/views/global_dialog_listener.h"

#include "app/shell/frame/views/sync_notice_dialogs.h"
#include "app/sync/sync_providers.h"
#include "app/ui/widgets/blurred_dialog_route.h"

namespace velmora {

GlobalDialogListener::GlobalDialogListener(StateContainer& container, QWidget* view)
    : QObject(view), container_(container), view_(view) {
  removedSubscription_ =
      container_.listen(removedFromSpaceProvider, [this](const std::optional<std::string>& spaceName) {
        if (!spaceName || !view_) return;
        const QString name = QString::fromStdString(*spaceName);
        container_.notifier(removedFromSpaceProvider).set(std::nullopt);
        showBlurredDialog(view_, new RemovedFromSpaceDialog(name), false);
      });
  sessionSubscription_ = container_.listen(sessionEndedProvider, [this](bool ended) {
    if (!ended || !view_) return;
    container_.notifier(sessionEndedProvider).set(false);
    showBlurredDialog(view_, new SessionEndedDialog, false);
  });
}

}  // namespace velmora
