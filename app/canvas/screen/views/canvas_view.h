#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QGraphicsView>
#include <QPointF>

#include "app/canvas/painters/grid_painter.h"
#include "app/canvas/screen/canvas_pointer_handlers.h"
#include "app/canvas/screen/views/canvas_picture.h"

namespace velmora {

// The interactive canvas area: a graphics view over the brainstorm scene in canvas units whose
// transform is the state's view (a canvas point p shows at p × scale + offset). It reports raw
// input to the page and lets the node views take what lands on them; the dotted grid is its
// background.
class CanvasView : public QGraphicsView {
  Q_OBJECT

 public:
  struct Handlers {
    std::function<void(QPointF)> pointerHover;
    // Every press, pressed move and release over the canvas, also those a node view takes. A
    // press reaches a side anchor first and the canvas's handler then, anything else the other
    // way round. A press the handler claims (true) is no tap on empty canvas.
    std::function<bool(const CanvasPointerEvent&)> pointerPress;
    // A primary press that no node view and no step of pointerPress took.
    std::function<void(const CanvasPointerEvent&)> pressOnEmptyCanvas;
    std::function<void(const CanvasPointerEvent&)> pointerMove;
    // The pivot (view point) and the scroll in pixels, positive downwards.
    std::function<void(QPointF, double)> wheel;
    // A pinch: its focal point in the window and in the view, and this update's own factor.
    std::function<void(QPointF)> scaleStart;
    std::function<void(QPointF, QPointF, double)> scaleUpdate;
    std::function<void(const CanvasPointerEvent&)> pointerRelease;
    std::function<void()> pointerExit;
    std::function<void()> backgroundTap;
    // True when the page used the double click (a new node), false to leave it to the items.
    std::function<bool(QPointF)> doubleClick;
    std::function<void(QKeyEvent*, bool down)> key;
    std::function<void()> resized;
  };

  explicit CanvasView(QGraphicsScene* scene, QWidget* parent = nullptr);
  ~CanvasView() override;

  void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  void setBackgroundColor(const QColor& color);
  // Shows canvas point p at p × scale + offset of the viewport.
  void setView(double scale, const QPointF& offset);
  bool isLaidOut() const { return laidOut_; }
  void setGrid(const GridPainter& grid);
  const std::optional<GridPainter>& grid() const { return grid_; }
  // The scene rectangle the canvas reaches; layers that span the canvas cover it.
  static QRectF canvasReach();

 protected:
  void drawBackground(QPainter* painter, const QRectF& rect) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void applyView();

  Handlers handlers_;
  QColor background_;
  std::optional<GridPainter> grid_;
  double scale_ = 1.0;
  QPointF offset_{0, 0};
  bool laidOut_ = false;
  std::optional<QPointF> unclaimedPress_;
  std::unique_ptr<CanvasPicture> picture_;
};

}  // namespace velmora
