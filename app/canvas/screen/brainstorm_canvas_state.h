#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "app/canvas/nodes/connection_route.h"
#include "app/canvas/nodes/node_geometry.h"
#include "app/canvas/screen/layout_timer.h"
#include "app/canvas/painters/strokes_painter.h"
#include "app/canvas/pen/stroke_smoother.h"
#include "app/canvas/screen/value_notifier.h"
#include "app/data/records/mind_map_node.h"
#include "app/model/presence/presence_state.h"

class QTimer;
class QVariantAnimation;

namespace velmora {

class StateContainer;

// What the state asks of the screen that shows it: the canvas area's laid-out size (none
// before the first layout), its keyboard focus, and whether an editable text holds the focus.
struct CanvasViewHooks {
  std::function<std::optional<QSizeF>()> canvasAreaSize{};
  std::function<void()> requestCanvasFocus{};
  std::function<bool()> focusIsEditableText{};
  // The floating canvas message on the accent colour, and the screen's plain message bar.
  std::function<void(const std::string&)> showCanvasMessage{};
  std::function<void(const std::string&)> showPlainMessage{};
};

// A colour that the quick style bar previews on the selected nodes.
struct ColorPreview {
  bool fill = false;
  std::int64_t colorIndex = 0;
  friend bool operator==(const ColorPreview&, const ColorPreview&) = default;
};

// Everything the brainstorm screen keeps while it is shown: the view (canvas point p is shown at
// p × scale + viewOffset pixels of the canvas area), the selection, the pointer and tool state.
// It lives from the page's start to its disposal; a change of the selected brainstorm swaps only
// the view. Changes go through update(), after which the page rebuilds from the new fields.
// The undo history is the container's canvas history, emptied at start and at disposal.
class BrainstormCanvasState : public QObject {
  Q_OBJECT

 public:
  static constexpr double kMinZoom = 0.04;
  static constexpr double kMaxZoom = 4.0;
  static constexpr double kMaxFitZoom = 2.0;
  static constexpr double kZoomStep = 1.15;
  static constexpr int kViewSaveDelayMs = 400;
  static constexpr int kViewGlideMs = 300;
  static constexpr int kZoomRepeatDelayMs = 220;
  static constexpr int kZoomRepeatTickMs = 16;
  static constexpr double kZoomRepeatFactor = 0.018;
  // The toolbars cover a strip this wide at the canvas area's left edge; "the middle of the
  // view" is the middle of what lies right of it.
  static constexpr double kToolbarStrip = 80;

  BrainstormCanvasState(StateContainer& container, CanvasViewHooks hooks);
  ~BrainstormCanvasState() override;

  // ---- view ----
  double scale = 1.0;
  QPointF viewOffset{0, 0};
  QSizeF canvasSize{800, 600};
  std::optional<std::string> viewBrainstormId;
  QPointF glideFrom{0, 0};
  QPointF glideTo{0, 0};

  // ---- selection and editing ----
  std::set<std::string> selectedIds;
  std::optional<ConnectionRoute> selectedConnection;
  std::optional<ConnectionRoute> hoveredConnection;
  std::optional<std::string> editRequestNodeId;
  std::optional<ColorPreview> colorPreview;
  // The nodes of the last copy, and the byte length of the system clipboard's image then.
  std::vector<MindMapNode> copiedNodes;
  std::optional<std::int64_t> copyImageStamp;

  // ---- pointer ----
  QPointF lastPointer{0, 0};
  // False until the pointer first moves over or presses on the canvas: lastPointer means nothing yet.
  bool pointerSeen = false;
  std::optional<QPointF> pointerDownAt;
  bool panning = false;
  QPointF panAnchor{0, 0};
  bool fileDragOver = false;
  // Boxes (canvas units) of nodes that a local gesture changes right now; empty exactly while
  // no such gesture runs.
  ValueNotifier<std::map<std::string, NodeBox>> liveNodeRects;

  // ---- pen ----
  bool penMode = false;
  bool eraserMode = false;
  std::int64_t penColor = 0xFFFFFFFFLL;
  double penWidth = 3.0;
  std::optional<std::vector<QPointF>> currentStroke;
  ValueNotifier<std::optional<QPointF>> penPointer;
  StrokeSmoother strokeSmoother;
  // The pen node being dragged and the last pointer position (screen) of that drag.
  std::optional<std::string> movingStrokeId;
  std::optional<QPointF> strokeDragLast;
  // A knot drag of the selected free curve: the knot (its place in curveHandleIndices), the curve,
  // its points as the drag began and the knots kept while it runs.
  std::optional<std::size_t> draggedKnot;
  std::optional<std::string> knotDragNodeId;
  std::optional<std::vector<QPointF>> knotDragPoints;
  std::optional<std::vector<std::size_t>> curveHandleIndices;
  bool knotDragActive = false;
  // Shape recognition while drawing: the hold tracking (screen points, steady milliseconds), the
  // morph shown, the shape once its morph completed and as last edited, and where editing began.
  std::optional<QPointF> holdAnchor;
  std::optional<QPointF> lastPenPoint;
  std::optional<std::int64_t> lastPenMotionMs;
  std::optional<ShapeMorph> shapeMorph;
  std::optional<RecognizedShape> lockedShape;
  std::optional<RecognizedShape> editedShape;
  QPointF editDeadZoneCenter{0, 0};
  std::optional<QPointF> editStart;
  double editReferenceRadius = 0;
  // Forgets the recognition fields above; a morph still running then shows and locks nothing.
  void clearPenRecognition();

  // ---- marquee and connection drag ----
  bool marqueeActive = false;
  std::optional<QPointF> marqueeStart;
  std::optional<QPointF> marqueeEnd;
  bool linkDragActive = false;
  std::optional<std::string> linkSourceId;
  std::optional<ConnectionSide> linkSourceSide;
  std::optional<QPointF> linkDragPoint;
  std::optional<std::pair<std::string, ConnectionSide>> linkSnapTarget;
  std::optional<std::pair<std::string, ConnectionSide>> linkTargetCandidate;
  std::optional<std::string> lastLinkDraftText;

  // The selected nodes as a frame move or scale began; set exactly while that transform runs.
  std::optional<std::vector<MindMapNode>> multiSnapshot;

  // ---- layout tools and held zoom keys ----
  bool layoutRunning = false;
  // Drives the running tidy or spread; cancelled at disposal. Tests put a stepped one in.
  std::unique_ptr<LayoutTimer> layoutTimer = std::make_unique<QtLayoutTimer>();
  std::optional<std::int64_t> heldZoomKey;
  // Physical keys (key ids) down right now, kept from the key presses and releases the screen
  // sees: the toolkit cannot be asked which keys are held.
  std::set<std::int64_t> heldKeys;

  // ---- life ----
  // After the first frame: picks a brainstorm when the stored selection is gone, restores its
  // view and focuses the canvas. Also empties the undo history.
  void start();
  // Saves the view, stops timers and animations, releases the notifiers. Runs once.
  void dispose();
  bool isShown() const { return shown_; }

  // A change of the fields: runs it, then tells the screen to rebuild.
  template <class F>
  void update(F&& change) {
    change();
    emit changed();
  }

  // ---- saved view ----
  static std::string viewStateKey(const std::string& brainstormId);
  // A stored [x, y, scale] whose values are finite, with a scale above 0; anything else restores
  // (0, 0) and 1.0. A scale outside the zoom range stays as stored.
  void restoreViewState(const std::string& brainstormId);
  void saveViewState();
  void scheduleViewSave();
  // The selected brainstorm changed: the old view is saved at once and the new one restored.
  void selectedBrainstormChanged(const std::optional<std::string>& brainstormId);

  // ---- zoom, pan and fit ----
  void setZoom(bool aboutPointer, double value);
  void zoomBySteps(double steps, bool aboutPointer = false);
  void startZoomKey(std::int64_t key, int direction);
  void stopZoomRepeat();
  // One tick of a held zoom key: zooms while the key is still down, else ends the repeat.
  void zoomRepeatTick(int direction);
  std::optional<std::int64_t> zoomKeyOf(const std::string& actionId) const;
  void zoomToFit(const std::vector<MindMapNode>& nodes);
  QPointF middleOfView(const QSizeF& size) const;
  // Glides the view so that the canvas point p lands in the middle of the view; zoom unchanged.
  void centreViewOn(const QPointF& canvasPoint);
  void glideViewTo(const QPointF& offset);

  // ---- coordinates ----
  QPointF toCanvas(const QPointF& screen) const { return (screen - viewOffset) / scale; }
  QPointF toScreen(const QPointF& canvas) const { return canvas * scale + viewOffset; }
  // The canvas rectangle that an area of `size` pixels shows.
  QRectF visibleCanvasRect(const QSizeF& size) const;

  // ---- queries ----
  bool isEditingText() const;
  void requestCanvasFocus() const;
  // Other members' in-flight placements in the active team space, by item id.
  std::map<std::string, ItemDraft> remoteDraftsOfView() const;
  bool readCanEdit() const;
  // Short notices for the user, for 4 seconds; dropped once the screen is gone.
  void showCanvasMessage(const std::string& text) const;
  void showPlainMessage(const std::string& text) const;
  // The state's timers, for tests that fire them by hand.
  QTimer* saveTimer() const { return saveTimer_; }
  QTimer* zoomDelayTimer() const { return zoomDelayTimer_; }
  QTimer* zoomRepeatTimer() const { return zoomRepeatTimer_; }
  QVariantAnimation* viewGlide() const { return viewGlide_; }

 signals:
  void changed();

 private:
  StateContainer& container_;
  CanvasViewHooks hooks_;
  bool shown_ = true;
  std::optional<std::string> listenedBrainstormId_;
  QVariantAnimation* viewGlide_;
  QTimer* saveTimer_;
  QTimer* zoomDelayTimer_;
  QTimer* zoomRepeatTimer_;
};

// The nodes of one brainstorm with other members' in-flight placements applied: every field a
// draft sets replaces the node's, so a member's drag shows before it is stored.
std::vector<MindMapNode> displayedNodesOf(const std::vector<MindMapNode>& allNodes,
                                          const std::optional<std::string>& brainstormId,
                                          const std::map<std::string, ItemDraft>& drafts);

}  // namespace velmora
