#include "app/shell/frame/views/app_root.h"

#include <QPointer>
#include <QVBoxLayout>
#include <utility>

#include "app/data/providers/auth_state.h"
#include "app/account/auth/controller/auth_controller.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_frame.h"
#include "app/shell/frame/views/plain_screens.h"
#include "app/shell/frame/views/shell_pages.h"
#include "app/shell/frame/views/theme_transition.h"
#include "app/ui/widgets/startup_skeleton.h"
#include "app/update/gate/version_gate_provider.h"
#include "app/ui/widgets/focus_order.h"

namespace velmora {

AppRoot::AppRoot(StateContainer& container, VersionGate startGate, QWidget* parent,
                 const OutlineShown& whenOutlineShown)
    : QWidget(parent), container_(container), startGate_(std::move(startGate)) {
  setWindowTitle("Velmora");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  theme_ = new ThemeTransition(container_, this);
  // Reading the gate makes the update controller, which checks the version once.
  gateSubscription_ = container_.listen(versionGateProvider, [this](const VersionGate&) { rebuild(); });
  if (!startGate_.isBlocked()) {
    authSubscription_ = container_.listen(authStateProvider, [this](const AuthState&) { rebuild(); });
  }
  rebuild();
  if (!startGate_.isBlocked()) {
    // Once made, the sign-in controller starts its check at the next turn.
    auto startSignInCheck = [root = QPointer<AppRoot>(this)] {
      if (root) authController(root->container_);
    };
    if (whenOutlineShown) {
      whenOutlineShown(startSignInCheck);
    } else {
      startSignInCheck();
    }
  }
}

AppRoot::~AppRoot() = default;

void AppRoot::rebuild() {
  const VersionGate& gate = startGate_.isBlocked() ? startGate_ : container_.read(versionGateProvider);
  if (gate.isBlocked()) {
    if (content_ && screen_ == Screen::updateRequired && shownMinimumVersion_ == gate.minimumVersion()) return;
    shownMinimumVersion_ = gate.minimumVersion();
    showScreen(Screen::updateRequired, makeUpdateRequiredScreen(gate.minimumVersion()));
    return;
  }
  Screen next = Screen::startupSkeleton;
  switch (container_.read(authStateProvider).status) {
    case AuthStatus::signedIn: next = Screen::routed; break;
    case AuthStatus::checking: next = Screen::startupSkeleton; break;
    case AuthStatus::failed: next = Screen::dataError; break;
    case AuthStatus::needsEmailConfirmation: next = Screen::verifyEmail; break;
    case AuthStatus::signedOut: next = Screen::auth; break;
  }
  // The shown screen keeps its state through changes that leave it in place.
  if (content_ && next == screen_) return;
  switch (next) {
    case Screen::routed: showScreen(next, new AppFrame(container_, appRouter(), shellPages())); break;
    case Screen::startupSkeleton: showScreen(next, new StartupSkeleton); break;
    case Screen::dataError: showScreen(next, makeDataErrorScreen(container_)); break;
    case Screen::verifyEmail: showScreen(next, makeVerifyEmailScreen(container_)); break;
    case Screen::auth: showScreen(next, makeAuthScreen(container_)); break;
    case Screen::updateRequired: break;
  }
}

void AppRoot::showScreen(Screen screen, QWidget* content) {
  if (content_) {
    // The whole view is replaced. The old one may be the sender of the change (a sign-out
    // button), so it goes after this turn; hidden now, it no longer shows or takes keys.
    if (auto* frame = qobject_cast<AppFrame*>(content_.data())) frame->retire();
    content_->hide();
    content_->deleteLater();
  }
  screen_ = screen;
  content_ = content;
  layout()->addWidget(content);
  content->show();
  if (screen == Screen::routed && isVisible()) content->setFocus(Qt::OtherFocusReason);
}

bool AppRoot::focusNextPrevChild(bool next) { return moveFocusInScreenOrder(this, next); }

}  // namespace velmora
