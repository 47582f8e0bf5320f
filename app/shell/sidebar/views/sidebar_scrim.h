#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "app/core/state_container.h"
#include "app/ui/drag/drag_start.h"

namespace velmora {

// The layer over the page while the panel is open. It takes no pointer itself: hovering, the
// wheel and drags keep reaching the page. A tap on the page only closes the panel, so a tap on
// a page control does not reach the control. It watches the page's pointer presses for that: a
// press is held back until it is known to be a tap (released on the spot, which closes the
// panel) or a drag (moved, which hands the press to the page after all).
class SidebarScrim : public QWidget {
  Q_OBJECT

 public:
  SidebarScrim(StateContainer& container, QWidget* page, QWidget* parent = nullptr);
  ~SidebarScrim() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct HeldPress {
    QPointer<QWidget> target;
    QPointF local;
    QPointF global;
    Qt::KeyboardModifiers modifiers;
  };

  bool isOnPage(QObject* watched) const;
  void replayPress();

  StateContainer& container_;
  QPointer<QWidget> page_;
  std::optional<HeldPress> held_;
  DragStart dragStart_;
  bool replaying_ = false;
};

}  // namespace velmora
