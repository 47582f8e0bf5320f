/*
 * Lays a veil over a window and runs a dialog on top of it as an ordinary child widget, not as a
 * window of its own. The constructor does the whole opening in a fixed order: picture of the page,
 * page disabled, dialog taken over, shown and focused. From then on the event filter, installed on
 * both window and dialog, follows resizes, layout changes, Escape and the hiding of the dialog.
 * The dialog's finished signal leads to close(), which ends the route.
 */
#include "app/ui/widgets/blurred_dialog_route.h"

#include "app/ui/theme/image_blur.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include "app/ui/widgets/focus_order.h"

namespace velmora {

namespace {
constexpr qreal kBlurSigma = 7;
constexpr qreal kBarrierOpacity = 0.62;
}  // namespace

BlurredDialogRoute::BlurredDialogRoute(QWidget* window, QDialog* dialog, bool barrierDismissible, bool blurred,
                                       QColor veil)
    : QWidget(window),
      dialog_(dialog),
      barrierDismissible_(barrierDismissible),
      blurredBarrier_(blurred),
      veil_(veil) {
  // Grabbed before the page is disabled below, so the blurred picture shows the widgets in their
  // normal look and not greyed out.
  takeSnapshot();
  for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // Widgets the page had disabled itself are left out of the list, so enablePage() does not
    // switch them on later.
    if (child == this || child->isWindow() || !child->isEnabled()) continue;
    child->setEnabled(false);
    disabled_.emplace_back(child);
  }
  setGeometry(window->rect());
  window->installEventFilter(this);

  // The Qt::Widget flag turns the dialog from a window into a child of the route, which also makes
  // the route its owner: deleting the route deletes the dialog.
  dialog->setParent(this, Qt::Widget);
  dialog->installEventFilter(this);
  connect(dialog, &QDialog::finished, this, &BlurredDialogRoute::close);
  show();
  raise();
  dialog->show();
  placeDialog();
  dialog->setFocus(Qt::PopupFocusReason);
  // The focus chain is a ring that also runs through widgets outside, so a dialog without children
  // would lead to a stranger here; the ancestor check keeps the focus on the dialog then.
  if (QWidget* first = dialog->nextInFocusChain(); first && dialog->isAncestorOf(first)) {
    first->setFocus(Qt::TabFocusReason);
  }
}

void BlurredDialogRoute::takeSnapshot() {
  if (!blurredBarrier_) return;
  QWidget* window = parentWidget();
  const bool wasVisible = isVisible();
  // A visible route would end up in its own picture, together with the veil and the dialog.
  if (wasVisible) hide();
  QImage picture = window->grab().toImage();
  if (wasVisible) show();
  // The picture is in device pixels, so the blur grows with the screen's ratio: 7 at ratio 1, 14
  // at ratio 2.
  blurImage(picture, kBlurSigma * picture.devicePixelRatio());
  blurred_ = std::move(picture);
}

void BlurredDialogRoute::placeDialog() {
  dialog_->adjustSize();
  QRect area = dialog_->rect();
  area.moveCenter(rect().center());
  dialog_->move(area.topLeft());
}

bool BlurredDialogRoute::focusNextPrevChild(bool next) { return moveFocusInScreenOrder(dialog_, next); }

void BlurredDialogRoute::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (blurredBarrier_) painter.drawImage(rect(), blurred_);
  painter.fillRect(rect(), veil_);
}

void BlurredDialogRoute::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // Presses the dialog leaves unhandled bubble up here; only those on the barrier dismiss.
  const bool onBarrier = !dialog_->geometry().contains(event->position().toPoint());
  // The dialog is a child, so its geometry is in the same coordinates as the press. The visibility
  // check ignores a press that comes after the dialog has hidden itself.
  if (barrierDismissible_ && onBarrier && dialog_->isVisible()) dialog_->reject();
}

bool BlurredDialogRoute::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    takeSnapshot();
    placeDialog();
  } else if (watched == dialog_ && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !barrierDismissible_) {
    return true;  // only the dialog's own controls may close it
  } else if (watched == dialog_ && event->type() == QEvent::LayoutRequest) {
    placeDialog();
  } else if (watched == dialog_ && event->type() == QEvent::Hide) {
    // Before the toolkit moves the focus of the hidden dialog on to any widget it finds, and
    // before the dialog's own handlers run (which may send the focus elsewhere on purpose).
    enablePage();
    focusReturn_.giveBack(dialog_);
  }
  return QWidget::eventFilter(watched, event);
}

// Entries may have become null because a page widget was deleted meanwhile. The list is emptied,
// so the second call, from close() after the Hide event, changes nothing.
void BlurredDialogRoute::enablePage() {
  for (const QPointer<QWidget>& child : disabled_) {
    if (child) child->setEnabled(true);
  }
  disabled_.clear();
}

void BlurredDialogRoute::close(int) {
  parentWidget()->removeEventFilter(this);
  enablePage();
  focusReturn_.giveBack(this);
  hide();
  // This runs inside the dialog's own finished signal, so deleting the route and with it the
  // sender has to wait for the event loop.
  deleteLater();
}

BlurredDialogRoute* showBlurredDialog(QWidget* context, QDialog* dialog, bool barrierDismissible) {
  QColor veil(Qt::black);
  veil.setAlphaF(static_cast<float>(kBarrierOpacity));
  return new BlurredDialogRoute(context->window(), dialog, barrierDismissible, true, veil);
}

BlurredDialogRoute* showPlainDialog(QWidget* context, QDialog* dialog, QColor veil) {
  return new BlurredDialogRoute(context->window(), dialog, true, false, veil);
}

}  // namespace velmora
