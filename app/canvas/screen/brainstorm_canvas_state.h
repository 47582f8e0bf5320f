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

#include "app/canvas/screen/canvas_marquee.h"
#include "app/canvas/screen/canvas_pen_state.h"
#include "app/canvas/screen/canvas_pointer_state.h"
#include "app/canvas/screen/canvas_selection.h"
#include "app/canvas/screen/canvas_viewport.h"
#include "app/canvas/screen/connection_selection.h"
#include "app/canvas/screen/curve_knot_drag.h"
#include "app/canvas/screen/held_keys.h"
#include "app/canvas/screen/layout_run_state.h"
#include "app/canvas/screen/link_drag.h"
#include "app/canvas/screen/multi_transform_snapshot.h"
#include "app/canvas/screen/pen_stroke.h"
#include "app/canvas/screen/shape_recognition_state.h"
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

// Everything the brainstorm screen keeps while it is shown, in groups (the view, the selection,
// the pointer, the pen, …) that each say when they changed. It lives from the page's start to its
// disposal; a change of the selected brainstorm swaps only the view. Changes go through update(),
// after which each group that changed emits its signal and then the state its changed().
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

  // ---- the groups, each with its own change signal ----
  CanvasViewport& view() { return view_; }
  const CanvasViewport& view() const { return view_; }
  CanvasSelection& selection() { return selection_; }
  const CanvasSelection& selection() const { return selection_; }
  ConnectionSelection& connectionSelection() { return connectionSelection_; }
  const ConnectionSelection& connectionSelection() const { return connectionSelection_; }
  CanvasPointerState& pointer() { return pointer_; }
  const CanvasPointerState& pointer() const { return pointer_; }
  CanvasPenState& pen() { return pen_; }
  const CanvasPenState& pen() const { return pen_; }
  PenStroke& stroke() { return stroke_; }
  const PenStroke& stroke() const { return stroke_; }
  CurveKnotDrag& knotDrag() { return knotDrag_; }
  const CurveKnotDrag& knotDrag() const { return knotDrag_; }
  ShapeRecognitionState& recognition() { return recognition_; }
  const ShapeRecognitionState& recognition() const { return recognition_; }
  CanvasMarquee& marquee() { return marquee_; }
  const CanvasMarquee& marquee() const { return marquee_; }
  LinkDrag& linkDrag() { return linkDrag_; }
  const LinkDrag& linkDrag() const { return linkDrag_; }
  MultiTransformSnapshot& multiTransform() { return multiTransform_; }
  const MultiTransformSnapshot& multiTransform() const { return multiTransform_; }
  LayoutRunState& layoutRun() { return layoutRun_; }
  const LayoutRunState& layoutRun() const { return layoutRun_; }
  HeldKeys& keys() { return keys_; }
  const HeldKeys& keys() const { return keys_; }

  // ---- life ----
  // After the first frame: picks a brainstorm when the stored selection is gone, restores its
  // view and focuses the canvas. Also empties the undo history.
  void start();
  // Saves the view, stops timers and animations, releases the notifiers. Runs once.
  void dispose();
  bool isShown() const { return shown_; }

  // A change of the groups: runs it, then tells each group it changed that it did, and last
  // the screen that it may repaint.
  template <class F>
  void update(F&& change) {
    change();
    publishChanges();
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
  QPointF toCanvas(const QPointF& screen) const { return view_.toCanvas(screen); }
  QPointF toScreen(const QPointF& canvas) const { return view_.toScreen(canvas); }
  // The canvas rectangle that an area of `size` pixels shows.
  QRectF visibleCanvasRect(const QSizeF& size) const { return view_.visibleCanvasRect(size); }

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
  void publishChanges();

  StateContainer& container_;
  CanvasViewHooks hooks_;
  bool shown_ = true;
  std::optional<std::string> listenedBrainstormId_;
  QVariantAnimation* viewGlide_;
  QTimer* saveTimer_;
  QTimer* zoomDelayTimer_;
  QTimer* zoomRepeatTimer_;
  QPointF glideFrom_{0, 0};
  QPointF glideTo_{0, 0};
  CanvasViewport view_;
  CanvasSelection selection_;
  ConnectionSelection connectionSelection_;
  CanvasPointerState pointer_;
  CanvasPenState pen_;
  PenStroke stroke_;
  CurveKnotDrag knotDrag_;
  ShapeRecognitionState recognition_;
  CanvasMarquee marquee_;
  LinkDrag linkDrag_;
  MultiTransformSnapshot multiTransform_;
  LayoutRunState layoutRun_;
  HeldKeys keys_;
};

// The nodes of one brainstorm with other members' in-flight placements applied: every field a
// draft sets replaces the node's, so a member's drag shows before it is stored.
std::vector<MindMapNode> displayedNodesOf(const std::vector<MindMapNode>& allNodes,
                                          const std::optional<std::string>& brainstormId,
                                          const std::map<std::string, ItemDraft>& drafts);

}  // namespace velmora
