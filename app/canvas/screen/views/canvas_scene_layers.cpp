/*
 * Fills the canvas scene's layers for connections, pen strokes, marquee and peers' selections, and
 * its selection frame, from the page's state. A build first brings the shared lists up to date and
 * then gives the layers painters that hold those lists, so a painter can tell by identity whether
 * its content changed. Between builds the repaint methods set no new painters: the ones in place
 * read the pen pointer and the moving nodes' boxes through pointers into the state, and only the
 * areas left and entered are repainted. Connections are split over two layers, so moving nodes do
 * not make the settled curves repaint.
 */
#include "app/canvas/screen/views/canvas_scene_layers.h"

#include <algorithm>
#include <iterator>
#include <set>

#include <QGraphicsScene>
#include <QVariantAnimation>

#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/painters/curve_edit_handles.h"
#include "app/canvas/painters/peer_canvas_presence.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/canvas_layers.h"
#include "app/canvas/screen/multi_transform.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/presence/presence_provider.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/providers/theme_providers.h"

namespace velmora {

namespace {

// The length of a full run, whatever its distance: a snap turned back halfway takes as long as a
// whole one.
constexpr int kConnectionSnapMs = 150;

// The old list while the content is the same, so painters that compare by identity stay put.
template <class T>
void shareIfChanged(std::shared_ptr<const T>& shared, const T& value) {
  // Nothing shared yet counts as changed, so the pointer is set after the first call even when the
  // value is empty.
  if (!shared || *shared != value) shared = std::make_shared<const T>(value);
}

}  // namespace

// The animation is a child of `page` and is held by a unique_ptr too, so this object has to be
// destroyed before the page deletes its children; the animation then takes itself off the page.
CanvasSceneLayers::CanvasSceneLayers(StateContainer& container, BrainstormCanvasState& state, QGraphicsScene& scene,
                                     const CanvasView& view, QObject& page, SelectionFrameCallbacks frameCallbacks)
    : container_(container), state_(state), view_(view), snapAnimation_(std::make_unique<QVariantAnimation>(&page)) {
  snapAnimation_->setDuration(kConnectionSnapMs);
  QEasingCurve snapCurve(QEasingCurve::BezierSpline);
  // The second control point lies at the end value, so the snap starts fast and slows to a stop.
  // The segment ends at (1, 1), as an easing curve must.
  snapCurve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
  snapAnimation_->setEasingCurve(snapCurve);
  QObject::connect(snapAnimation_.get(), &QVariantAnimation::valueChanged, snapAnimation_.get(), [this](const QVariant& value) {
    connectionSnap_ = value.toDouble();
    // Without a painter no brainstorm is shown, and a late animation step must not bring the
    // connections back. The snap value is kept all the same for the next build.
    if (connectionsLayer_->painter()) setConnectionsPainters();
  });
  makeLayers(scene, std::move(frameCallbacks));
}

// The layers are not deleted here: the scene owns them since addItem.
CanvasSceneLayers::~CanvasSceneLayers() = default;

// What lies over what is settled by the z values alone, not by the order in which the items are
// made or added.
void CanvasSceneLayers::makeLayers(QGraphicsScene& scene, SelectionFrameCallbacks frameCallbacks) {
  connectionsLayer_ = new ConnectionsLayer(CanvasView::canvasReach());
  connectionsLayer_->setZValue(canvas_layers::kConnections);
  movingConnectionsLayer_ = new ConnectionsLayer(CanvasView::canvasReach());
  movingConnectionsLayer_->setZValue(canvas_layers::kMovingConnections);
  connectionsLayer_->strokeOnPoolThread();
  movingConnectionsLayer_->strokeOnPoolThread();
  marqueeLayer_ = new MarqueeLayer(CanvasView::canvasReach());
  marqueeLayer_->setZValue(canvas_layers::kMarquee);
  strokesLayer_ = new StrokesLayer(CanvasView::canvasReach());
  strokesLayer_->setZValue(canvas_layers::kPenStrokes);
  peerSelectionLayer_ = new PeerSelectionLayer(CanvasView::canvasReach());
  peerSelectionLayer_->setZValue(canvas_layers::kPeerSelections);
  selectionFrame_ = new SelectionFrame(std::move(frameCallbacks), container_.read(paletteProvider));
  selectionFrame_->setZValue(canvas_layers::kSelectionFrame);
  // Hidden until buildSelectionFrame has given it inputs to show.
  selectionFrame_->setVisible(false);
  // The list's type is spelled out because the pointers have different types, from which no common
  // one is deduced. addItem hands each item to the scene.
  for (QGraphicsItem* layer : std::initializer_list<QGraphicsItem*>{connectionsLayer_, movingConnectionsLayer_, marqueeLayer_, strokesLayer_,
                                                                    peerSelectionLayer_, selectionFrame_}) {
    scene.addItem(layer);
  }
}

// Drops the index but keeps the shared lists. As `shownNodes_` stays set, the build that shows a
// brainstorm again has to come with `contentChanged` for the index to be made anew.
void CanvasSceneLayers::clearPainters() {
  connectionIndex_.reset();
  connectionsLayer_->clearPainter();
  movingConnectionsLayer_->clearPainter();
  strokesLayer_->clearPainter();
  marqueeLayer_->clearPainter();
  peerSelectionLayer_->clearPainter();
}

// The shared lists come before the painters, which copy the pointers as they stand. `patchedAt` is
// null when the displayed list was not merely patched, and it is looked at only when the content
// is shared again.
void CanvasSceneLayers::build(const ThemePalette& palette, bool brainstormShown, bool contentChanged,
                              const std::vector<MindMapNode>& displayed, const ConnectionIndex::ListChange* patchedAt) {
  const BrainstormCanvasState& s = state_;
  if (!brainstormShown) {
    clearPainters();
    return;
  }
  if (contentChanged || !shownNodes_) shareContent(displayed, patchedAt);
  shareIfChanged(shownSelection_, s.selection().ids());
  if (s.stroke().points()) {
    shareIfChanged(shownStroke_, *s.stroke().points());
  } else {
    // Without a live stroke the painter gets null, not an empty list.
    shownStroke_.reset();
  }
  const QColor accent = resolveAccentColor(palette);
  setConnectionsPainters();
  buildStrokes(palette);
  if (s.marquee().active() && s.marquee().start() && s.marquee().end()) {
    marqueeLayer_->setPainter(MarqueePainter{*s.marquee().start(), *s.marquee().end(), accent});
  } else {
    marqueeLayer_->clearPainter();
  }
  // Peers' selections and marquees are read in shareContent, so a change in presence reaches this
  // painter only through a build that shares the content.
  peerSelectionLayer_->setPainter(PeerSelectionPainter{
      .nodes = shownNodes_,
      .viewOffset = s.view().offset(),
      .zoom = s.view().scale(),
      .peerSelections = peerSelections_,
      .outlineColor = palette.preset.textSecondary,
      .peerMarquees = peerMarquees_,
  });
}

void CanvasSceneLayers::shareContent(const std::vector<MindMapNode>& displayed,
                                     const ConnectionIndex::ListChange* patchedAt) {
  // Always a new list, even for equal nodes. The index is made over this very list, so the two are
  // replaced together.
  shownNodes_ = std::make_shared<const std::vector<MindMapNode>>(displayed);
  // Nodes changed in place, put in or taken out keep the reading of everyone's connections.
  connectionIndex_ = patchedAt && connectionIndex_ ? ConnectionIndex::updated(connectionIndex_, shownNodes_, *patchedAt)
                                                   : std::make_shared<const ConnectionIndex>(shownNodes_);
  std::vector<MindMapNode> pens;
  std::copy_if(displayed.begin(), displayed.end(), std::back_inserter(pens), isPenNode);
  // The same strokes keep the old list, so the strokes layer is not painted again for them.
  const bool samePens = shownPenNodes_ && std::equal(pens.begin(), pens.end(), shownPenNodes_->begin(),
                                                     shownPenNodes_->end(), NodeViewInputs::sameNode);
  if (!samePens) {
    // The shapes are made from the shared list, as `pens` is empty once moved from, and only along
    // with it, so strokes and shapes stay in step.
    shownPenNodes_ = std::make_shared<const std::vector<MindMapNode>>(std::move(pens));
    shownPenShapes_ = std::make_shared<const std::vector<PenStrokeShape>>(penStrokeShapes(*shownPenNodes_));
  }
  const std::optional<Space>& space = container_.read(activeSpaceProvider);
  const PresenceState& presence = container_.read(presenceProvider);
  // Needs a selected brainstorm, since the id is dereferenced; build comes this far only with
  // `brainstormShown`.
  const std::string& brainstormId = *container_.read(selectedBrainstormIdProvider);
  shareIfChanged(peerDrafts_, peerLinkDrafts(space, presence, brainstormId));
  shareIfChanged(peerMarquees_, peerMarquees(space, presence, brainstormId));
  peerSelections_ = peerSelections(space, presence, brainstormId);
}

// The strokes come from the displayed nodes shared before, but the edited curve and its handles
// from the nodes holder's own list.
void CanvasSceneLayers::buildStrokes(const ThemePalette& palette) {
  const BrainstormCanvasState& s = state_;
  const std::vector<MindMapNode>& heldNodes = container_.read(nodesProvider);
  const std::optional<MindMapNode> editedCurve = selectedPenCurve(s.selection().ids(), heldNodes);
  // The pointer is passed by address, so repaintPenCursor finds its new position without a new
  // painter. The eraser's ring ignores the zoom and is at least 6: width 2 gives 6, width 5 gives
  // 10. The pen's ring is half the width as zoomed: width 4 at scale 1.5 gives 3.
  strokesLayer_->setPainter(StrokesPainter{
      .penNodes = shownPenNodes_,
      .penShapes = shownPenShapes_,
      .viewOffset = s.view().offset(),
      .zoom = s.view().scale(),
      .selection = shownSelection_,
      .accentColor = resolveAccentColor(palette),
      .handlePoints = handlePointsOf(s.selection().ids(), heldNodes, s.view().scale(), s.knotDrag().handleIndices()),
      .editedCurveId = editedCurve ? std::optional<std::string>(editedCurve->id()) : std::nullopt,
      .handleFill = palette.preset.surface,
      .liveStroke = shownStroke_,
      .penColor = colorForIndex(s.pen().color()),
      .penWidth = s.pen().width(),
      .morph = s.recognition().morph(),
      .penPointer = &s.pen().pointer().value(),
      .cursorColor = palette.preset.textSecondary,
      .cursorRadius = s.pen().erasing() ? std::max(2 * s.pen().width(), 6.0) : s.pen().width() * s.view().scale() / 2,
  });
}

ConnectionsPainter CanvasSceneLayers::connectionsPainter() const {
  const BrainstormCanvasState& s = state_;
  const ThemePalette& palette = container_.read(paletteProvider);
  // The drag shows once it has moved past its start threshold.
  const bool dragShown = s.linkDrag().active();
  const std::optional<LinkDrag::Anchor>& candidate = s.linkDrag().targetCandidate();
  // The moving nodes' boxes go in by address, so the painter in place sees each new box and
  // repaintLiveConnections needs no other one.
  return ConnectionsPainter{
      .nodes = shownNodes_,
      .viewOffset = s.view().offset(),
      .zoom = s.view().scale(),
      .draftSource = dragShown ? s.linkDrag().sourceId() : std::nullopt,
      .draftSourceSide = dragShown ? s.linkDrag().sourceSide() : std::nullopt,
      .draftPoint = dragShown ? s.linkDrag().point() : std::nullopt,
      .draftTarget = candidate ? std::optional<std::string>(candidate->first) : std::nullopt,
      .draftTargetSide = candidate ? std::optional<ConnectionSide>(candidate->second) : std::nullopt,
      .connectionSnap = connectionSnap_,
      .selectedConnection = s.connectionSelection().selected(),
      .hoveredConnection = s.pointer().hoveredConnection(),
      .accentColor = resolveAccentColor(palette),
      .lineColor = palette.preset.textSecondary,
      .liveNodeRects = &s.pointer().liveNodeRects().value(),
      .peerDrafts = peerDrafts_,
      .index = connectionIndex_,
  };
}

// Both painters copy one reading of the state and differ only in `part`, so a curve that passes
// from one layer to the other keeps its look. The snap animation calls this too, between builds.
void CanvasSceneLayers::setConnectionsPainters() {
  ConnectionsPainter settled = connectionsPainter();
  settled.part = ConnectionsPainter::Part::settled;
  ConnectionsPainter moving = settled;
  moving.part = ConnectionsPainter::Part::moving;
  connectionsLayer_->setPainter(std::move(settled));
  movingConnectionsLayer_->setPainter(std::move(moving));
}

void CanvasSceneLayers::repaintPenCursor() {
  const std::optional<StrokesPainter>& painter = strokesLayer_->painter();
  if (!painter || !painter->penPointer) {
    strokesLayer_->update();
    return;
  }
  // Only the cursor ring moves: where it was and where it is now.
  QRectF now;
  // The painter holds a pointer to an optional: the first star asks whether the pen is over the
  // canvas at all. If not, `now` stays empty and only the old ring's area is repainted, which
  // removes it.
  if (*painter->penPointer && painter->cursorRadius > 0) {
    // At least 3, and 2 more for the ring's edge: radius 1 reaches 5 from the centre, radius 6
    // reaches 8.
    const double reach = std::max(painter->cursorRadius, 3.0) + 2;
    const QPointF centre = painter->toViewPoint(**painter->penPointer);
    now = QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach));
  }
  // Kept in scene units: a pan in between moves the painted ring with the scene.
  const QRectF inScene = sceneRectOfViewRect(now);
  const QRectF reach = inScene | penCursorReach_;
  penCursorReach_ = inScene;
  strokesLayer_->repaintArea(reach);
}

void CanvasSceneLayers::repaintLiveConnections() {
  const std::optional<ConnectionsPainter>& painter = movingConnectionsLayer_->painter();
  if (!painter) {
    connectionsLayer_->update();
    movingConnectionsLayer_->update();
    return;
  }
  // Only the curves of the moving nodes change: where they were and where they are now.
  std::vector<std::string> ids = liveIds_;
  const std::set<std::string> before(liveIds_.begin(), liveIds_.end());
  liveIds_.clear();
  for (const auto& [id, box] : state_.pointer().liveNodeRects().value()) liveIds_.push_back(id);
  ids.insert(ids.end(), liveIds_.begin(), liveIds_.end());
  // Takes in the nodes that just stopped as well as those moving now, at their present places, and
  // the area kept from the last call. `liveReach_` has to be read here before the next line
  // replaces it.
  const QRectF reach = sceneRectOfViewRect(painter->reachOfNodes(ids)) | liveReach_;
  liveReach_ = sceneRectOfViewRect(painter->reachOfNodes(liveIds_));
  movingConnectionsLayer_->repaintArea(reach);
  // A node that starts or stops moving takes its curves from the settled layer or gives them back.
  std::vector<std::string> changed;
  const std::set<std::string> after(liveIds_.begin(), liveIds_.end());
  // Needs sorted input, hence the sets. From {a, b} to {b, c} it gives a and c; while the same
  // nodes keep moving it gives none, and the settled layer is left alone.
  std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(changed));
  if (changed.empty()) return;
  const QRectF settledReach = sceneRectOfViewRect(painter->settledReachOfNodes(changed));
  connectionsLayer_->repaintArea(settledReach);
}

// Rounds out to whole pixels and adds one on each side for antialiasing: 10.4 to 20.2 becomes 9 to
// 22. An empty rectangle stays empty, or that margin would make an area of it and stretch the
// unions it goes into.
QRectF CanvasSceneLayers::sceneRectOfViewRect(const QRectF& rect) const {
  if (rect.isEmpty()) return {};
  return view_.mapToScene(rect.toAlignedRect().adjusted(-1, -1, 1, 1)).boundingRect();
}

void CanvasSceneLayers::buildSelectionFrame(const ThemePalette& palette, bool brainstormShown) {
  const BrainstormCanvasState& s = state_;
  const bool shown = brainstormShown && selectionFrameShown(container_, s);
  if (!shown) {
    if (selectionFrame_->isVisible()) selectionFrame_->setVisible(false);
    return;
  }
  // A hidden frame keeps its old palette and inputs, so it takes the present ones before it is
  // made visible.
  selectionFrame_->setPalette(palette);
  selectionFrame_->setInputs({selectedNodes(container_, s), s.view().offset(), s.view().scale()});
  if (!selectionFrame_->isVisible()) selectionFrame_->setVisible(true);
}

void CanvasSceneLayers::followSnapTarget() {
  const double goal = state_.linkDrag().snapTarget() ? 1.0 : 0.0;
  // Called again with the same goal, it must not restart the run, or the snap would keep beginning
  // anew while the pointer moves.
  if (goal == snapGoal_) return;
  snapGoal_ = goal;
  snapAnimation_->stop();
  // Starts from where the snap stands, so a turn midway does not jump: a target lost at 0.6 runs
  // from 0.6 back to 0.
  snapAnimation_->setStartValue(connectionSnap_);
  snapAnimation_->setEndValue(goal);
  snapAnimation_->start();
}

}  // namespace velmora
