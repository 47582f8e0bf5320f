/*
 * Binds the features to each other in one container: five link functions run first, then the
 * provider of hosted views is overridden with four functions that bring up a view when called.
 * Callers reach the page and the dialogs through those functions and need not include their
 * headers.
 */
#include "app/shell/links/feature_links.h"

#include "app/account/auth/controller/account_links.h"
#include "app/api/local_api_links.h"
#include "app/shell/links/node_image_transfer_link.h"
#include "app/shortcuts/views/shortcuts_page.h"
#include "app/sync/dialogs/views/join_space_dialog.h"
#include "app/sync/dialogs/views/new_space_dialog.h"
#include "app/sync/sync_links.h"
#include "app/ui/hosted/hosted_views.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/desktop_file_chooser.h"
#include "app/update/feedback/views/feedback_dialog.h"

namespace velmora {

void linkFeatures(StateContainer& container) {
  linkSync(container);
  linkAccount(container);
  linkLocalApi(container);
  linkDesktopFileChooser(container);
  linkNodeImageTransfer(container);
  container.override(hostedViewsProvider, [](Ref&) {
    // The functions capture nothing and use the state container passed at the call. The shortcuts
    // page is given no parent here, so whoever asks for it has to place it.
    return HostedViews{
        .shortcutsPage = [](StateContainer& state) -> QWidget* { return new ShortcutsPage(state); },
        .showJoinSpaceDialog = [](QWidget* context, StateContainer& state) {
          showBlurredDialog(context, new JoinSpaceDialog(state));
        },
        .showNewSpaceDialog = [](QWidget* context, StateContainer& state) {
          showBlurredDialog(context, new NewSpaceDialog(state));
        },
        .showFeedbackDialog = [](QWidget* context, StateContainer& state) { showFeedbackDialog(context, state); },
    };
  });
}

}  // namespace velmora
