#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/event.h"
#include "app/ui/drag/drag_start.h"
#include "app/ui/widgets/animated_value.h"

namespace velmora {

// The ids a drag of `event` moves: the whole selection, in day order, when it holds the event and
// more than one id; otherwise the event alone.
std::vector<std::string> dragListIds(StateContainer& container, const Event& event);

// A click on a tile: with Shift it toggles the event in the selection, without it selects the
// event alone.
void selectEventTile(StateContainer& container, const Event& event, bool shiftHeld);

// One event in a day column. A click selects it (Shift adds or removes), a double-click opens the
// event dialog, a right click the menu, and a press and move drags it, or the selection it is in.
// The tile paints everything itself, so its hover scale can be painted too.
class EventTile : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBottomGap = 8;
  static constexpr qreal kFeedbackOpacity = 0.55;

  EventTile(StateContainer& container, Event event, QWidget* parent = nullptr);
  ~EventTile() override;

  void setEvent(Event event);
  const Event& event() const { return event_; }
  bool isHovered() const { return hovered_; }
  bool isSelected() const;
  qreal scale() const { return scale_.value(); }

  void showEventMenu(QPoint globalPosition);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int fullHeight(int width) const;
  int textWidth(int width) const;
  void followDraggedIds();
  void startDrag(QPoint grabPoint, QPoint globalPosition);

  StateContainer* container_;
  Event event_;
  bool hovered_ = false;
  DragStart dragStart_;
  AnimatedValue<qreal> scale_;
  AnimatedValue<qreal> shown_;  // 1 in place, 0 while its event is dragged
  std::vector<Subscription> watches_;
};

}  // namespace velmora
