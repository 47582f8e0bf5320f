#include "app/ui/widgets/hover_aware_widget.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace velmora {

namespace {

// The views that show their hover now. A menu or dialog that takes the pointer and closes
// elsewhere sends them no leave event, so when a menu or dialog closes they check the pointer again.
std::vector<QPointer<HoverAwareWidget>>& hoveredViews() {
  static std::vector<QPointer<HoverAwareWidget>> views;
  return views;
}

class WindowClosings : public QObject {
 public:
  static void watch() {
    static WindowClosings* watcher = nullptr;
    if (watcher || !qApp) return;
    watcher = new WindowClosings(qApp);
    qApp->installEventFilter(watcher);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && (qobject_cast<QMenu*>(watched) || qobject_cast<QDialog*>(watched))) {
      // After the close has run its course, where the pointer really is.
      QTimer::singleShot(0, this, [] { HoverAwareWidget::recheckHovers(); });
    }
    return false;
  }

 private:
  using QObject::QObject;
};

}  // namespace

HoverAwareWidget::HoverAwareWidget(QWidget* parent) : QWidget(parent) { WindowClosings::watch(); }

void HoverAwareWidget::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  setHoverFlag(true);
}

void HoverAwareWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  setHoverFlag(false);
}

void HoverAwareWidget::hoverChanged() { update(); }

void HoverAwareWidget::recheckHovers() {
  const std::vector<QPointer<HoverAwareWidget>> views = hoveredViews();
  for (const QPointer<HoverAwareWidget>& view : views) {
    if (!view) continue;
    // What lies under the pointer counts, so a dialog shown over the view takes its hover too.
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    const bool pointerOver = view->isVisible() && under && (under == view || view->isAncestorOf(under));
    if (!pointerOver) view->setHoverFlag(false);
  }
}

void HoverAwareWidget::setHoverFlag(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  std::vector<QPointer<HoverAwareWidget>>& views = hoveredViews();
  views.erase(std::remove_if(views.begin(), views.end(),
                             [this](const QPointer<HoverAwareWidget>& view) { return !view || view == this; }),
              views.end());
  if (hovered_) views.emplace_back(this);
  hoverChanged();
}

}  // namespace velmora
