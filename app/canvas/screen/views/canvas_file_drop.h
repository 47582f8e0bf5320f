#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

namespace velmora {

// The canvas area as a target for files dragged in from the system. The engine's file-drop
// plug-in accepts drags on the host view and reports only the drop ("filesDropped"), so this
// also watches the host view's drag events, without taking them, to tell whether files hover
// over the area. Drops elsewhere on the window, or while the area is hidden, are not the
// canvas's. Without an engine it does nothing.
class CanvasFileDrop : public QObject {
  Q_OBJECT

 public:
  using HoverChanged = std::function<void(bool over)>;
  // Local paths, and the drop point in the area's coordinates.
  using Dropped = std::function<void(const std::vector<std::string>& paths, QPointF at)>;

  CanvasFileDrop(QWidget* area, HoverChanged hoverChanged, Dropped dropped);
  ~CanvasFileDrop() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The host point in the area's coordinates, when it lies on the shown area.
  std::optional<QPointF> onArea(const QPointF& hostPoint) const;
  void setHover(bool over);

  QWidget* area_;
  QPointer<QWidget> host_;
  HoverChanged hoverChanged_;
  Dropped dropped_;
  bool over_ = false;
  bool channelSet_ = false;
};

}  // namespace velmora
