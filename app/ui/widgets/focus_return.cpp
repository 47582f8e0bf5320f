/*
 * Notes the focused widget and its ancestors up to the window when made; on closing, the first of
 * them that can still take the focus gets it, after the widget focused before the click.
 */
#include "app/ui/widgets/focus_return.h"

#include <QApplication>

#include "app/ui/theme/focus_marks.h"

namespace velmora {

FocusReturn::FocusReturn() : beforeClick_(focusBeforeClickOn(QApplication::focusWidget())) {
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
    chain_.emplace_back(widget);
    if (widget->isWindow()) break;
  }
}

QWidget* FocusReturn::opener() const { return chain_.empty() ? nullptr : chain_.front().data(); }

void FocusReturn::giveBack(const QWidget* closing) const {
  QWidget* now = QApplication::focusWidget();
  // A missing focus, or one on a window itself, counts as leaving too.
  const bool focusIsLeaving = now == nullptr || now->isWindow() || (closing && (closing == now || closing->isAncestorOf(now)));
  if (!focusIsLeaving) return;
  if (beforeClick_ && beforeClick_->isVisible() && beforeClick_->isEnabled()) {
    beforeClick_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Deleted widgets read as null here and are passed over.
  for (const QPointer<QWidget>& widget : chain_) {
    if (widget && widget->isVisible() && widget->isEnabled()) {
      widget->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

}  // namespace velmora
