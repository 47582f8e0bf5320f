#include "app/account/settings/window/views/settings_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/account/settings/window/views/settings_view.h"
#include "app/account/settings/window/views/settings_window_box.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/widgets/blurred_dialog_route.h"

namespace velmora {
namespace {

// Black at 55 %.
const QColor kSettingsVeil = QColor(0, 0, 0, 140);

// The panel shadows around the dialog, painted on the barrier just below it; presses pass
// through to the barrier.
class SettingsDialogShadow : public QWidget {
 public:
  explicit SettingsDialogShadow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  void follow(const QRect& box) {
    box_ = box;
    const std::vector<BoxShadow> shadows = panelShadows(paletteOf(this));
    setGeometry(box.marginsAdded(shadowExtent(shadows)));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const std::vector<BoxShadow> shadows = panelShadows(paletteOf(this));
    if (shadows.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBoxShadows(painter, QRectF(box_.translated(-pos())), SettingsWindowBox::kRadius, shadows);
  }

 private:
  QRect box_;
};

}  // namespace

SettingsDialog::SettingsDialog(StateContainer& container, SettingsSection section, QWidget* window)
    : window_(window) {
  setObjectName(QStringLiteral("settingsDialog"));
  setStyleSheet(QStringLiteral("#settingsDialog { background: transparent; }"));
  view_ = new SettingsView(container, section, [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new SettingsWindowBox(view_));
  if (window_) {
    window_->installEventFilter(this);
    followWindowSize();
  }
}

QSize SettingsDialog::sizeFor(const QSize& window) {
  return {std::min(static_cast<int>(0.9 * window.width()), kMaxWidth),
          std::min(static_cast<int>(0.9 * window.height()), kMaxHeight)};
}

void SettingsDialog::followWindowSize() {
  setFixedSize(sizeFor(window_->size()));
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
    event->ignore();
  }
}

void SettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shadow_ && parentWidget()) {
    shadow_ = new SettingsDialogShadow(parentWidget());
    shadow_->show();
  }
  placeShadow();
}

void SettingsDialog::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  placeShadow();
}

void SettingsDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  placeShadow();
}

void SettingsDialog::placeShadow() {
  if (!shadow_) return;
  static_cast<SettingsDialogShadow*>(shadow_.data())->follow(geometry());
  shadow_->stackUnder(this);
}

SettingsDialog* openSettingsDialog(QWidget* context, StateContainer& container, SettingsSection section) {
  auto* dialog = new SettingsDialog(container, section, context->window());
  showPlainDialog(context, dialog, kSettingsVeil);
  // The content holds the focus from the start, so Esc works at once.
  if (!dialog->isAncestorOf(QApplication::focusWidget())) dialog->view()->setFocus(Qt::PopupFocusReason);
  return dialog;
}

}  // namespace velmora
