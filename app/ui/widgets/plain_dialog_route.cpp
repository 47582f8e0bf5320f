#include "app/ui/widgets/plain_dialog_route.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "app/ui/widgets/focus_order.h"
#include "app/ui/widgets/toast.h"

namespace velmora {

namespace {
constexpr qreal kPlainBarrierOpacity = 0.54;

// Owns a watch as the dialog's child, so the watch ends with the dialog.
class DialogWatch : public QObject {
 public:
  DialogWatch(QDialog* dialog, Subscription watch) : QObject(dialog), watch_(std::move(watch)) {}

 private:
  Subscription watch_;
};
}  // namespace

PlainDialogRoute::PlainDialogRoute(QWidget* window, QDialog* dialog) : QWidget(window), dialog_(dialog) {
  setGeometry(window->rect());
  window->installEventFilter(this);
  dialog->setParent(this, Qt::Widget);
  dialog->installEventFilter(this);
  connect(dialog, &QDialog::finished, this, &PlainDialogRoute::finish);
  show();
  raise();
  dialog->show();
  placeDialog();
  dialog->setFocus(Qt::PopupFocusReason);
}

void PlainDialogRoute::placeDialog() {
  dialog_->adjustSize();
  QRect area = dialog_->rect();
  area.moveCenter(rect().center());
  dialog_->move(area.topLeft());
}

bool PlainDialogRoute::focusNextPrevChild(bool next) { return moveFocusInScreenOrder(dialog_, next); }

void PlainDialogRoute::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor veil(Qt::black);
  veil.setAlphaF(static_cast<float>(kPlainBarrierOpacity));
  painter.fillRect(rect(), veil);
}

void PlainDialogRoute::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (!dialog_->geometry().contains(event->position().toPoint()) && dialog_->isVisible()) dialog_->reject();
}

bool PlainDialogRoute::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    placeDialog();
  } else if (watched == dialog_ && event->type() == QEvent::LayoutRequest) {
    placeDialog();
  } else if (watched == dialog_ && event->type() == QEvent::Hide) {
    // Before the toolkit hands the focus of the hidden dialog to the next page widget it finds.
    focusReturn_.giveBack(dialog_);
  }
  return QWidget::eventFilter(watched, event);
}

void PlainDialogRoute::finish() {
  parentWidget()->removeEventFilter(this);
  focusReturn_.giveBack(this);
  hide();
  deleteLater();
}

PlainDialogRoute* showPlainDialog(QWidget* context, QDialog* dialog) {
  return new PlainDialogRoute(context->window(), dialog);
}

void closeDialog(QWidget* context) {
  if (!context) return;
  const QList<PlainDialogRoute*> routes = context->window()->findChildren<PlainDialogRoute*>(QString(), Qt::FindDirectChildrenOnly);
  for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
    if ((*it)->isVisible() && (*it)->dialog()->isVisible()) {
      (*it)->dialog()->reject();
      return;
    }
  }
}

void keepWatchWhileOpen(QDialog* dialog, Subscription watch) { new DialogWatch(dialog, std::move(watch)); }

void closeDialogWithMessage(QDialog* dialog, const QString& message) {
  // Not from within the holder's change: the dialog's route deletes it once it has finished.
  QTimer::singleShot(0, dialog, [dialog, message] {
    if (!dialog->isVisible()) return;
    // Said where the user goes on working: the window under the dialog.
    QWidget* under = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    dialog->reject();
    if (under) showToast(under, message, 220, 2500);
  });
}

}  // namespace velmora
