/*
 * Tells a tap on the page from a drag by swallowing the left press and deciding on the next move
 * or release. The event filter stores the press in held_ and starts dragStart_. A far enough move
 * sends the stored press to its target through replayPress, while a release with the press still
 * held closes the panel through sidebarOpenProvider. held_ and dragStart_ are reset together.
 */
#include "app/shell/sidebar/views/sidebar_scrim.h"

#include <QApplication>
#include <QMouseEvent>

#include "app/data/providers/shell_state_providers.h"

namespace velmora {

SidebarScrim::SidebarScrim(StateContainer& container, QWidget* page, QWidget* parent)
    : QWidget(parent), container_(container), page_(page) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  // Presses go to the innermost widget under the pointer, so only an application-wide filter
  // sees every press on the page; it looks no further than the page's own widgets.
  qApp->installEventFilter(this);
}

SidebarScrim::~SidebarScrim() { qApp->removeEventFilter(this); }

bool SidebarScrim::isOnPage(QObject* watched) const {
  // The application-wide filter also gets events for objects that are not widgets, so the type
  // check must precede the cast. page_ turns null once the page is destroyed.
  if (!page_ || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  return widget == page_ || page_->isAncestorOf(widget);
}

void SidebarScrim::replayPress() {
  HeldPress press = *held_;
  held_.reset();
  dragStart_.reset();
  // The target may have been deleted while its press was held.
  if (!press.target) return;
  QMouseEvent replay(QEvent::MouseButtonPress, press.local, press.global, Qt::LeftButton, Qt::LeftButton, press.modifiers);
  // The panel is still open here, so without this flag the filter would hold the replayed press
  // again.
  replaying_ = true;
  QCoreApplication::sendEvent(press.target, &replay);
  replaying_ = false;
}

bool SidebarScrim::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return false;
  }
  // A held press keeps the filter at work even if the panel closes before the release.
  if (replaying_ || (held_ == std::nullopt && !container_.read(sidebarOpenProvider))) return false;
  if (!isOnPage(watched)) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);

  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (mouse->button() != Qt::LeftButton || !container_.read(sidebarOpenProvider)) return false;
      held_ = HeldPress{static_cast<QWidget*>(watched), mouse->position(), mouse->globalPosition(), mouse->modifiers()};
      dragStart_.press(mouse->globalPosition().toPoint());
      return true;
    case QEvent::MouseMove:
      if (held_ && dragStart_.movedFarEnough(mouse->globalPosition().toPoint())) replayPress();
      return false;
    case QEvent::MouseButtonRelease:
      if (mouse->button() != Qt::LeftButton) return false;
      if (held_) {
        held_.reset();
        dragStart_.reset();
        container_.notifier(sidebarOpenProvider).set(false);
        // The page never saw the press, so it must not get the release either.
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace velmora
