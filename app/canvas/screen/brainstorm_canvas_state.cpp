/*
 * Runs the view of the brainstorm canvas during one visit of the screen: it restores, moves, zooms
 * and saves the offset and scale kept for each brainstorm. start() settles which brainstorm is
 * selected and loads its view, and dispose() stops the timers, saves and clears the undo history.
 * Zooming and gliding both change view_ inside update(), while publishChanges() tells the
 * listeners of each state group what changed. The flag shown_ ends the visit: once it is false,
 * late timer ticks, glide frames and messages have no effect.
 */
#include "app/canvas/screen/brainstorm_canvas_state.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>

#include <QEasingCurve>
#include <QTimer>
#include <QVariantAnimation>

#include "app/canvas/nodes/nodes_bounds.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/core/state_container.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/model/presence/presence_provider.h"

namespace velmora {

namespace {

// The numbers of a stored list of exactly three numbers, whatever list kind the writer chose.
std::optional<std::vector<double>> threeNumbers(const store::Value& stored) {
  std::vector<double> numbers;
  if (const auto* reals = stored.getIf<store::RealList>()) {
    numbers = *reals;
  } else if (const auto* integers = stored.getIf<store::IntegerList>()) {
    for (const std::int64_t integer : *integers) numbers.push_back(static_cast<double>(integer));
  } else if (const auto* values = stored.getIf<store::ValueList>()) {
    for (const store::Value& value : *values) {
      if (const auto* real = value.getIf<double>()) {
        numbers.push_back(*real);
      } else if (const auto* integer = value.getIf<std::int64_t>()) {
        numbers.push_back(static_cast<double>(*integer));
      } else {
        // One element that is not a number rejects the whole list; skipping it would shift the
        // later numbers into the wrong places.
        return std::nullopt;
      }
    }
  } else {
    return std::nullopt;
  }
  if (numbers.size() != 3) return std::nullopt;
  return numbers;
}

}  // namespace

BrainstormCanvasState::BrainstormCanvasState(StateContainer& container, CanvasViewHooks hooks)
    : container_(container),
      hooks_(std::move(hooks)),
      viewGlide_(new QVariantAnimation(this)),
      saveTimer_(new QTimer(this)),
      zoomDelayTimer_(new QTimer(this)),
      zoomRepeatTimer_(new QTimer(this)) {
  listenedBrainstormId_ = container_.read(selectedBrainstormIdProvider);

  viewGlide_->setDuration(kViewGlideMs);
  // The animation only runs a progress from 0 to 1. Each frame mixes glideFrom_ and glideTo_ by
  // it, so a new glide changes those two and leaves the animation's values alone.
  viewGlide_->setStartValue(0.0);
  viewGlide_->setEndValue(1.0);
  QEasingCurve easeOut(QEasingCurve::BezierSpline);
  easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
  viewGlide_->setEasingCurve(easeOut);
  connect(viewGlide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    if (!shown_) return;
    const double t = value.toDouble();
    update([&] { view_.setOffset(glideFrom_ + (glideTo_ - glideFrom_) * t); });
  });

  saveTimer_->setSingleShot(true);
  saveTimer_->setInterval(kViewSaveDelayMs);
  connect(saveTimer_, &QTimer::timeout, this, [this] { saveViewState(); });

  zoomDelayTimer_->setSingleShot(true);
  zoomDelayTimer_->setInterval(kZoomRepeatDelayMs);
  zoomRepeatTimer_->setInterval(kZoomRepeatTickMs);
}

// dispose() returns at once when it has already run, so an earlier explicit call does no harm
// here.
BrainstormCanvasState::~BrainstormCanvasState() { dispose(); }

void BrainstormCanvasState::start() {
  if (!shown_) return;
  container_.notifier(canvasUndoProvider).clear();
  const std::vector<Brainstorm>& brainstorms = container_.read(brainstormsProvider);
  const std::optional<std::string> selected = container_.read(selectedBrainstormIdProvider);
  const bool listed = selected && std::any_of(brainstorms.begin(), brainstorms.end(),
                                              [&](const Brainstorm& b) { return b.id() == *selected; });
  // A selected id that is no longer in the list is replaced by the first brainstorm, or by none
  // when the list is empty.
  if (!listed) {
    std::optional<std::string> first;
    if (!brainstorms.empty()) first = brainstorms.front().id();
    container_.notifier(selectedBrainstormIdProvider).set(first);
  }
  const std::optional<std::string> now = container_.read(selectedBrainstormIdProvider);
  // Noted before the view is restored, so a later notification of the same id is ignored by
  // selectedBrainstormChanged and does not load the view again.
  listenedBrainstormId_ = now;
  if (now) update([&] { restoreViewState(*now); });
  if (hooks_.requestCanvasFocus) hooks_.requestCanvasFocus();
}

void BrainstormCanvasState::dispose() {
  if (!shown_) return;
  stopZoomRepeat();
  saveViewState();
  layoutRun_.timer().cancel();
  layoutRun_.setRunning(false);
  viewGlide_->stop();
  stroke_.end();
  pen_.pointer().dispose();
  pointer_.liveNodeRects().dispose();
  shown_ = false;
  // The history belongs to this visit of the screen.
  container_.notifier(canvasUndoProvider).clear();
}

std::string BrainstormCanvasState::viewStateKey(const std::string& brainstormId) {
  return brainstormViewKey(brainstormId);
}

void BrainstormCanvasState::restoreViewState(const std::string& brainstormId) {
  std::optional<std::vector<double>> stored;
  // Without an open box stored stays empty, and the view starts at scale 1 with no offset.
  if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
    stored = threeNumbers(uiState->getValue(store::Key(viewStateKey(brainstormId))));
  }
  // A scale of zero or NaN would make every screen-to-canvas conversion, and every position
  // stored from one, NaN: such a view is as good as none.
  const bool usable = stored && std::isfinite((*stored)[0]) && std::isfinite((*stored)[1]) &&
                      std::isfinite((*stored)[2]) && (*stored)[2] > 0;
  if (usable) {
    view_.showBrainstorm(brainstormId, (*stored)[2], QPointF((*stored)[0], (*stored)[1]));
  } else {
    view_.showBrainstorm(brainstormId, 1.0, QPointF(0, 0));
  }
}

void BrainstormCanvasState::saveViewState() {
  // This write covers whatever save was still pending.
  saveTimer_->stop();
  if (!view_.brainstormId()) return;
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return;  // signed out while the screen was shown: nothing to write into
  try {
    const QPointF& offset = view_.offset();
    // The key comes from view_, not from the selection: during a switch the selection already
    // names the new brainstorm while view_ still holds the old one's offset and scale. The order
    // offset x, offset y, scale is the one restoreViewState reads.
    uiState->putValue(store::Key(viewStateKey(*view_.brainstormId())),
                      store::Value(store::RealList{offset.x(), offset.y(), view_.scale()}));
  } catch (const std::exception&) {
    // The box closed under us; the view is only a convenience, the disposal goes on.
  }
}

void BrainstormCanvasState::scheduleViewSave() {
  if (!view_.brainstormId() || !shown_) return;
  // Starting a running timer again restarts its delay, so a burst of view changes ends in a single
  // write.
  saveTimer_->start();
}

void BrainstormCanvasState::selectedBrainstormChanged(const std::optional<std::string>& brainstormId) {
  if (!shown_ || brainstormId == listenedBrainstormId_) return;
  listenedBrainstormId_ = brainstormId;
  // Must come before the restore, which replaces the offset and scale of the brainstorm being
  // left. When nothing is selected any more, the old view simply stays.
  saveViewState();
  if (brainstormId) update([&] { restoreViewState(*brainstormId); });
}

QPointF BrainstormCanvasState::middleOfView(const QSizeF& size) const {
  // The middle of the area to the right of the toolbar strip. With a strip of 60 and a width of
  // 1000, x would be 530.
  return {(size.width() - kToolbarStrip) / 2 + kToolbarStrip, size.height() / 2};
}

void BrainstormCanvasState::setZoom(bool aboutPointer, double value) {
  update([&] {
    const std::optional<QSizeF> size = hooks_.canvasAreaSize ? hooks_.canvasAreaSize() : std::nullopt;
    const QPointF& pointer = pointer_.last();
    const bool inside = size && pointer.x() >= 0 && pointer.y() >= 0 && pointer.x() < size->width() &&
                        pointer.y() < size->height();
    // The pointer is the fixed point when asked for and inside the area, and also when the area's
    // size is unknown; otherwise it is the middle of the view.
    const QPointF focal = (aboutPointer && inside) || !size ? pointer : middleOfView(*size);
    const double next = std::clamp(value, kMinZoom, kMaxZoom);
    const QPointF underFocal = view_.toCanvas(focal);
    // The offset is solved so that the canvas point under the focal point stays there. From scale
    // 1 and no offset, doubling about (300, 200) gives the offset (-300, -200). As the scale is
    // clamped first, zooming on at a limit does not make the view drift.
    view_.setTransform(next, focal - underFocal * next);
  });
}

void BrainstormCanvasState::zoomBySteps(double steps, bool aboutPointer) {
  // A tenth of a step multiplies the scale by kZoomStep once, a whole step ten times. Negative
  // steps divide by it.
  setZoom(aboutPointer, view_.scale() * std::pow(kZoomStep, 10 * steps));
}

void BrainstormCanvasState::startZoomKey(std::int64_t key, int direction) {
  // Must come first: it drops the connections of an earlier press, which would otherwise tick
  // along with its own direction, and it clears the zoom key set on the next line.
  stopZoomRepeat();
  keys_.setZoomKey(key);
  zoomBySteps(direction * 0.1, true);
  // One step has been taken at once, so a short tap zooms once. The repeat timer is connected and
  // started only after the delay.
  connect(zoomDelayTimer_, &QTimer::timeout, this, [this, direction] {
    connect(zoomRepeatTimer_, &QTimer::timeout, this, [this, direction] { zoomRepeatTick(direction); });
    zoomRepeatTimer_->start();
  });
  zoomDelayTimer_->start();
}

void BrainstormCanvasState::zoomRepeatTick(int direction) {
  // The repeat ends itself at the first tick that finds the key up, so a release need not stop the
  // timers.
  if (shown_ && keys_.zoomKey() && keys_.isDown(*keys_.zoomKey())) {
    // Each tick changes the scale by the same share of its current value, which keeps the zoom
    // even at small and large scales.
    setZoom(true, view_.scale() * (1 + direction * kZoomRepeatFactor));
  } else {
    stopZoomRepeat();
  }
}

void BrainstormCanvasState::stopZoomRepeat() {
  zoomDelayTimer_->stop();
  zoomRepeatTimer_->stop();
  // A repeat carries its direction in its connections; the next one makes its own.
  zoomDelayTimer_->disconnect(this);
  zoomRepeatTimer_->disconnect(this);
  keys_.setZoomKey(std::nullopt);
}

std::optional<std::int64_t> BrainstormCanvasState::zoomKeyOf(const std::string& actionId) const {
  const ShortcutBinding* binding = container_.read(shortcutBindingsProvider).find(actionId);
  if (!binding) return std::nullopt;
  return binding->keyId;
}

void BrainstormCanvasState::zoomToFit(const std::vector<MindMapNode>& nodes) {
  if (nodes.empty()) return;
  const QRectF box = nodesBounds(nodes);
  // A fixed 800 × 600 box with a margin of 100, not the area's size: the fit looks the same
  // whatever the window.
  const double s = std::clamp(std::min(800 / (box.width() + 100), 600 / (box.height() + 100)), kMinZoom, kMaxFitZoom);
  // Puts the top-left corner of the nodes' box at (130, 50) on the screen. A box of 500 × 400
  // gives min(800 / 600, 600 / 500) = 1.2 before the clamp.
  update([&] { view_.setTransform(s, QPointF(-box.left() * s + 130, -box.top() * s + 50)); });
}

void BrainstormCanvasState::centreViewOn(const QPointF& canvasPoint) {
  // Solves middle = point × scale + offset for the offset, at the present scale; a zoom during the
  // glide would make it miss the point.
  glideViewTo(middleOfView(view_.canvasSize()) - canvasPoint * view_.scale());
}

void BrainstormCanvasState::glideViewTo(const QPointF& offset) {
  viewGlide_->stop();
  // Starts from where the view is now, so a glide that interrupts another goes on without a jump.
  // Both ends are set before the rewind, since a frame it emits is mixed from them.
  glideFrom_ = view_.offset();
  glideTo_ = offset;
  viewGlide_->setCurrentTime(0);
  viewGlide_->start();
}

void BrainstormCanvasState::requestCanvasFocus() const {
  if (hooks_.requestCanvasFocus) hooks_.requestCanvasFocus();
}

bool BrainstormCanvasState::isEditingText() const {
  return hooks_.focusIsEditableText ? hooks_.focusIsEditableText() : false;
}

std::map<std::string, ItemDraft> BrainstormCanvasState::remoteDraftsOfView() const {
  const std::optional<Space>& space = container_.read(activeSpaceProvider);
  // Only a shared space with a remote id can have drafts of others; in every other case the map is
  // empty.
  if (!space || space->isPersonal() || !space->remoteId()) return {};
  const PresenceState& presence = container_.read(presenceProvider);
  const auto found = presence.spaces.find(*space->remoteId());
  if (found == presence.spaces.end()) return {};
  return found->second.itemDrafts;
}

void BrainstormCanvasState::publishChanges() {
  CanvasStateGroup* const groups[] = {&view_,        &selection_, &connectionSelection_, &pointer_,
                                      &pen_,         &stroke_,    &knotDrag_,            &recognition_,
                                      &marquee_,     &linkDrag_,  &multiTransform_,      &layoutRun_,
                                      &keys_};
  // Every mark first, so a listener of one group reads the others' marks of this update.
  bool any[std::size(groups)];
  for (std::size_t i = 0; i < std::size(groups); ++i) any[i] = groups[i]->settle();
  for (std::size_t i = 0; i < std::size(groups); ++i) {
    if (any[i]) emit groups[i]->changed();
  }
  // Comes after the groups' own signals and also when no group had a mark.
  emit changed();
}

bool BrainstormCanvasState::readCanEdit() const { return container_.read(canEditProvider); }

void BrainstormCanvasState::showCanvasMessage(const std::string& text) const {
  if (shown_ && hooks_.showCanvasMessage) hooks_.showCanvasMessage(text);
}

void BrainstormCanvasState::showPlainMessage(const std::string& text) const {
  if (shown_ && hooks_.showPlainMessage) hooks_.showPlainMessage(text);
}

// Keeps the order of allNodes, which hitStroke relies on to find the topmost node. Without a
// brainstorm the result is empty.
std::vector<MindMapNode> displayedNodesOf(const std::vector<MindMapNode>& allNodes,
                                          const std::optional<std::string>& brainstormId,
                                          const std::map<std::string, ItemDraft>& drafts) {
  std::vector<MindMapNode> shown;
  if (!brainstormId) return shown;
  for (const MindMapNode& node : allNodes) {
    if (node.mindmapId() != *brainstormId) continue;
    const auto draft = drafts.find(node.id());
    if (draft == drafts.end()) {
      shown.push_back(node);
      continue;
    }
    const ItemDraft& d = draft->second;
    // The draft's position, size, rotation and colours go onto a copy, so the node in allNodes
    // stays as it is.
    shown.push_back(node.copyWith({.colorIndex = d.colorIndex,
                                   .x = d.x,
                                   .y = d.y,
                                   .width = d.width,
                                   .height = d.height,
                                   .rotation = d.rotation,
                                   .fillColorIndex = d.fillColorIndex}));
  }
  return shown;
}

}  // namespace velmora
