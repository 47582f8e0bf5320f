#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QColor>
#include <QGraphicsObject>
#include <QPointF>
#include <QString>

#include "app/canvas/nodes/node_geometry.h"
#include "app/data/records/mind_map_node.h"
#include "app/theme/theme_palette.h"

class QTimer;
class QVariantAnimation;

namespace velmora {

class LinkText;
class NodeImage;
class NodeLabelEditor;
class ResizeHandleItem;
class RotationHandleItem;
class SideAnchorItem;

// What the canvas tells a node view in every build.
struct NodeViewInputs {
  MindMapNode node;
  bool selected = false;
  bool peerDraft = false;
  bool onlySelected = false;
  bool penActive = false;
  QPointF viewOffset{0, 0};
  double zoom = 1.0;
  bool linkDragActive = false;
  std::optional<std::string> linkDragSource{};
  std::optional<QPointF> linkDragPointer{};
  std::optional<std::int64_t> fillPreview{};
  std::optional<std::int64_t> borderPreview{};
  bool editRequested = false;
  friend bool operator==(const NodeViewInputs& a, const NodeViewInputs& b) {
    return a.selected == b.selected && a.peerDraft == b.peerDraft && a.onlySelected == b.onlySelected &&
           a.penActive == b.penActive && a.viewOffset == b.viewOffset && a.zoom == b.zoom &&
           a.linkDragActive == b.linkDragActive && a.linkDragSource == b.linkDragSource &&
           a.linkDragPointer == b.linkDragPointer && a.fillPreview == b.fillPreview &&
           a.borderPreview == b.borderPreview && a.editRequested == b.editRequested && sameNode(a.node, b.node);
  }
  // Every stored field alike.
  static bool sameNode(const MindMapNode& a, const MindMapNode& b);
};

// Requests to the canvas; the node view never stores anything itself. Unset callbacks are
// skipped, and onTextCommand then answers that no command ran.
struct NodeViewCallbacks {
  std::function<void()> onSelect;
  std::function<void(double x, double y)> onMoved;
  std::function<void(double width, double height)> onResized;
  std::function<void(double width, double height)> onAutoSize;
  std::function<void()> onGestureStart;
  std::function<void()> onGestureEnd;
  std::function<void(const NodeBox&)> onLiveRect;
  std::function<void()> onLiveEnd;
  std::function<void(double angle)> onRotated;
  std::function<void(std::optional<double> angle)> onLiveRotation;
  std::function<void(const std::string&)> onLabelChanged;
  std::function<void(ConnectionSide)> onAnchorPressed;
  std::function<void(ConnectionSide)> onAnchorDrop;
  std::function<void()> onEditDone;
  std::function<void(bool editing)> onEditingChanged;
  std::function<void(double x, double y)> onCopyDrop;
  std::function<bool(const std::string&)> onTextCommand;
  // Fetches the referenced picture of an image node that is not here yet; `done` gets its file
  // or none.
  std::function<void(const std::string& reference, std::function<void(std::optional<QString>)> done)> fetchImage;
};

// One node of the open brainstorm on the canvas scene, in canvas units: its local box is the
// body of w × h at (36, 36) with 36 units around it for the selection ring, the handles and the
// anchors, placed at (x − 36, y − 36) and turned about the body's centre, so all of it rotates
// with the node and the view's transform scales it. It shows its own position, size and rotation
// while a gesture runs and glides to a stored position that moved by 5 units or more.
class NodeView : public QGraphicsObject {
  Q_OBJECT

 public:
  static constexpr int kGlideMs = 220;
  static constexpr double kGlideMinDistance = 5;
  static constexpr int kLabelSaveDelayMs = 150;
  // A double click this soon after a tap on a link of the label is the link's, not an edit.
  static constexpr std::int64_t kLinkTapEditBlockMs = 700;

  // `afterFrame` outlives the view's own steps that run after it is gone (the end of an open
  // gesture or edit); the page passes itself.
  NodeView(NodeViewInputs inputs, NodeViewCallbacks callbacks, ThemePalette palette, QObject* afterFrameContext);
  ~NodeView() override;

  // A new build's inputs for the same node.
  void setInputs(NodeViewInputs inputs);
  // Takes a new pointer of the connection drag alone. The pointer shows or hides the anchors of a
  // view it comes near; elsewhere it is only noted, so a drag's move costs the views near it.
  void setLinkDragPointer(const std::optional<QPointF>& pointer);
  void setPalette(const ThemePalette& palette);
  // A build that changed only the view transform.
  void setViewTransform(const QPointF& viewOffset, double zoom);
  // Goes away: an open gesture and editor are ended after the frame, then the view is deleted.
  void dispose();
  // Shows the stored node again (after the holder refused a change).
  void showStoredNode();

  const NodeViewInputs& inputs() const { return inputs_; }
  const MindMapNode& node() const { return inputs_.node; }
  NodeBox shownBox() const { return {displayX_, displayY_, displayWidth_, displayHeight_}; }
  double shownRotation() const { return displayRotation_; }
  bool isDragging() const { return dragging_; }
  bool isResizing() const { return resizing_; }
  bool isRotating() const { return rotating_; }
  bool isEditing() const { return editing_; }
  bool isGliding() const;
  QVariantAnimation* moveAnimation() const { return moveAnimation_; }
  NodeLabelEditor* editor() const { return editor_; }
  // Null until the node is first selected, hovered or a connection drag runs.
  ResizeHandleItem* resizeHandle(ResizeHandleId id) const { return resizeHandles_[static_cast<int>(id)]; }
  RotationHandleItem* rotationHandle(int index) const { return rotationHandles_[index]; }
  SideAnchorItem* anchor(ConnectionSide side) const { return anchors_[static_cast<int>(side)]; }

  // The label as shown while not editing, with its links; the picture of an image node (null
  // for a text node).
  const LinkText& linkText() const { return *linkText_; }
  const NodeImage* image() const { return image_.get(); }
  std::optional<std::int64_t> lastLinkTap() const { return lastLinkTap_; }
  // Milliseconds of a steady clock, for the link-tap rule; tests set their own.
  void setClock(std::function<std::int64_t()> nowMs);
  // The label's box in local coordinates as last painted, and the link under a local point.
  QRectF labelRect() const;
  std::optional<std::size_t> linkAt(const QPointF& localPoint) const;

  void startLabelEditing();
  void finishNodeEditing();
  void setEditorText(const std::string& text);

  // ---- steps of the handles ----
  void beginResize();
  void resizeStep(ResizeHandleId handle, double dx, double dy);
  void endResize();
  void cancelResize();
  // Rotation about the body's centre; pointer positions in scene units.
  void beginRotation(int corner, const QPointF& pointer);
  void rotationStep(const QPointF& pointer, bool snap);
  void endRotation();
  int activeCorner() const { return activeCorner_; }
  int hoveredCorner() const { return hoveredCorner_; }
  void setHoveredCorner(int corner);
  std::optional<ConnectionSide> hoveredSide() const { return hoveredSide_; }
  void setHoveredSide(std::optional<ConnectionSide> side);
  void anchorPressed(ConnectionSide side);
  // Whether the anchor is shown, and as a target of another node's connection drag.
  bool anchorVisible(ConnectionSide side) const;
  // The pointer lies within 60 screen pixels of the box as shown.
  bool pointerNear(const std::optional<QPointF>& pointer) const;
  bool anchorIsTarget(ConnectionSide side) const;
  bool anchorIsPossibleTarget() const;
  const ThemePalette& palette() const { return palette_; }

  // Far out a plain node (not selected, edited or a picture) shows nothing but its filled body.
  // The scene then paints those bodies for all such views from one layer, which costs a fill
  // each instead of a cached picture of every view made again at each zoom step; the view
  // itself paints nothing (its shape still takes the pointer), and says where the layer must
  // paint again when its body changes.
  bool bodyPaintedByLayer() const { return bodyInLayer_; }
  // The filled body alone, as it shows far out, with `painter` in the view's coordinates; the view
  // paints it so itself when it keeps its body far out, so both give the same pixels.
  void paintFilledBody(QPainter& painter) const;

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
  bool sceneEvent(QEvent* event) override;
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

 private:
  friend class NodeLabelEditor;

  QRectF bodyRect() const;
  double bodyRadius() const;
  QColor bodyColor() const;
  // Hands the body to the layer or takes it back when the view's zoom, size or state crossed;
  // `zoomed`: the zoom changed, which repaints everything anyway.
  void followBodyLayer(bool zoomed = false);
  // Paints the body again: the view's own, or the layer's where it was and where it is now.
  void repaintBody();
  void repaintLayerPart();
  // The body as painted: it grows a little about its centre while hovered or dragged.
  QRectF shownBody() const;
  void refreshContent();
  // Every change of the shown size goes through here; the box of the item follows it.
  void setShownSize(double width, double height);
  void placeItem();
  void layoutChildren();
  // The resize and rotation handles show at the zoom of the view (not when the node is a dot).
  bool handlesShownAtZoom() const;
  void layoutEditor();
  void ensureHandles();
  void updateCursor();
  void updateBodyScale();
  void animatePositionTo(double x, double y);
  void autoGrowHeight();
  void initialTextFit();
  void editorTextChanged();
  void openGesture();
  void closeGesture();
  void endDrag(bool shift);
  void cancelDrag();
  double borderWidth() const;
  // The zero-time single shot that stands for "after the frame", dropped with the view.
  template <class F>
  void afterFrame(F step);

  NodeViewInputs inputs_;
  NodeViewCallbacks callbacks_;
  ThemePalette palette_;
  QObject* afterFrameContext_;

  double displayX_ = 0;
  double displayY_ = 0;
  double displayWidth_ = 0;
  double displayHeight_ = 0;
  double displayRotation_ = 0;
  bool hovered_ = false;
  bool dragging_ = false;
  bool resizing_ = false;
  bool rotating_ = false;
  bool editing_ = false;
  bool gestureOpen_ = false;
  bool disposed_ = false;
  bool pressedOnBody_ = false;
  bool handlesMade_ = false;
  std::optional<ConnectionSide> hoveredSide_;
  std::optional<QPointF> hoverPoint_;
  std::optional<QPointF> dragStartPointer_;
  QPointF dragStartPosition_;
  int hoveredCorner_ = -1;
  int activeCorner_ = -1;
  double rotationStartAngle_ = 0;
  double rotationStartValue_ = 0;
  std::optional<QPointF> rotationCentre_;
  double bodyScale_ = 1.0;
  bool bodyInLayer_ = false;
  // Where the layer last painted the body (scene units).
  QRectF layerPart_;
  QPointF glideFrom_;
  QPointF glideTo_;

  std::unique_ptr<LinkText> linkText_;
  std::unique_ptr<NodeImage> image_;
  std::optional<std::int64_t> lastLinkTap_;
  std::optional<std::size_t> pressedLink_;
  std::function<std::int64_t()> nowMs_;

  NodeLabelEditor* editor_ = nullptr;
  QTimer* labelSaveTimer_;
  QVariantAnimation* moveAnimation_;
  QVariantAnimation* bodyScaleAnimation_;
  std::array<ResizeHandleItem*, 8> resizeHandles_{};
  std::array<RotationHandleItem*, 4> rotationHandles_{};
  std::array<SideAnchorItem*, 4> anchors_{};
};

}  // namespace velmora
