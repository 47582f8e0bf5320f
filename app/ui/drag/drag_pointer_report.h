#pragma once

#include <QObject>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {

// Where the pointer is while a drag lasts. A drag keeps the mouse to itself, so a surface that
// shows this user's pointer to the members of a team space hears none of its own moves then;
// every drag tells this instead, and each surface hears the moves over it as it hears hover moves.
class DragPointerReport : public QObject {
 public:
  using Report = std::function<void(std::optional<QPoint> positionInSurface)>;

  // Lives as a child of the surface. `report` hears each drag move over the surface (or a widget
  // inside it) in the surface's coordinates, and none once a drag move has left it.
  DragPointerReport(QWidget* surface, Report report);
  ~DragPointerReport() override;
  DragPointerReport(const DragPointerReport&) = delete;
  DragPointerReport& operator=(const DragPointerReport&) = delete;

  // Called by every drag at each move of its pointer.
  static void dragMoved(QPoint globalPosition);

 private:
  void moved(QPoint globalPosition);

  QWidget* surface_;
  Report report_;
  bool inside_ = false;
};

}  // namespace velmora
