/*
 * Shows the settings view in a frameless-looking box over a window and keeps that box sized and
 * centred as the window changes. The view's close action, plain Esc and the loss of the signed-in
 * state all end in reject(), so callers can rely on the dialog's usual closing signals. An event
 * filter on the window drives the resizing.
 */
#include "app/account/settings/window/views/settings_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/data/providers/auth_state.h"
#include "app/account/settings/window/views/settings_view.h"
#include "app/account/settings/window/views/settings_window_box.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/panel_shadow.h"

namespace velmora {
namespace {

// Black at 55 %.
const QColor kSettingsVeil = QColor(0, 0, 0, 140);

}  // namespace

SettingsDialog::SettingsDialog(StateContainer& container, SettingsSection section, QWidget* window)
    : window_(window) {
  setObjectName(QStringLiteral("settingsDialog"));
  setStyleSheet(QStringLiteral("#settingsDialog { background: transparent; }"));
  view_ = new SettingsView(container, section, [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new SettingsWindowBox(view_));
  PanelShadow::attach(*this, SettingsWindowBox::kRadius);
  // The settings belong to the signed-in profile and go with it, before its boxes close.
  signedIn_ = container.listen(authStateProvider, [this](const AuthState& state) {
    // The visibility test keeps a dialog that is not shown, or has already closed, from being
    // rejected and emitting its signals again.
    if (state.status != AuthStatus::signedIn && isVisible()) reject();
  });
  if (window_) {
    window_->installEventFilter(this);
    followWindowSize();
  }
}

// Takes 90 % of each side, cut to a whole pixel, then applies the limits: a 1000 × 700 window
// gives 900 × 630, while 1920 × 1080 gives 1728 × 972 and so 1000 × 680.
QSize SettingsDialog::sizeFor(const QSize& window) {
  return {std::min(static_cast<int>(0.9 * window.width()), kMaxWidth),
          std::min(static_cast<int>(0.9 * window.height()), kMaxHeight)};
}

void SettingsDialog::followWindowSize() {
  setFixedSize(sizeFor(window_->size()));
  // The constructor passes no parent, so its own call sets just the size; centring needs the
  // parent the dialog has later.
  if (QWidget* barrier = parentWidget()) {
    QRect box = rect();
    box.moveCenter(barrier->rect().center());
    move(box.topLeft());
  }
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) followWindowSize();
  return QDialog::eventFilter(watched, event);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Held down, Esc repeats; any repeat closes too. With a modifier it is some other shortcut.
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    reject();
  } else {
    // Leaves the key press unaccepted, so Qt offers it to the parent widget.
    event->ignore();
  }
}

SettingsDialog* openSettingsDialog(QWidget* context, StateContainer& container, SettingsSection section) {
  auto* dialog = new SettingsDialog(container, section, context->window());
  showPlainDialog(context, dialog, kSettingsVeil);
  // The content holds the focus from the start, so Esc works at once.
  if (!dialog->isAncestorOf(QApplication::focusWidget())) dialog->view()->setFocus(Qt::PopupFocusReason);
  return dialog;
}

}  // namespace velmora
