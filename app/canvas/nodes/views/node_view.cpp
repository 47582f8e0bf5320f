/*
 * Shows one mind map node as a scene item, keeping the shown position, size and rotation apart
 * from the stored ones so that gestures, glides and text fitting can run ahead of the store.
 * setInputs compares new inputs with the old ones to choose what to move or repaint. A change of
 * geometry ends in placeItem, which sets the item's place, lays out its children and repaints.
 * Work handed to afterFrame runs later from the event loop. dispose sets disposed_, after which
 * such work is skipped and the view deletes itself.
 */
#include "app/canvas/nodes/views/node_view.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

#include <QEasingCurve>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVariantAnimation>

#include "app/canvas/nodes/node_text_layout.h"
#include "app/canvas/nodes/views/link_text.h"
#include "app/canvas/nodes/views/node_image.h"
#include "app/canvas/nodes/views/node_handles.h"
#include "app/canvas/nodes/views/node_label_editor.h"

namespace velmora {

namespace {

constexpr double kMargin = kNodeViewMargin;
constexpr double kRadiansToDegrees = 180.0 / std::numbers::pi;

// What the body shows; a build that changes none of it needs no repaint.
bool sameLook(const NodeViewInputs& a, const NodeViewInputs& b) {
  const MindMapNode::Fields& f = a.node.fields();
  const MindMapNode::Fields& g = b.node.fields();
  // Position, size, rotation, zoom and pan are left out because setInputs handles them separately.
  // A new field that changes the drawing has to be added here, or its repaint is skipped.
  return a.selected == b.selected && a.onlySelected == b.onlySelected && a.penActive == b.penActive &&
         a.peerDraft == b.peerDraft && a.linkDragActive == b.linkDragActive &&
         a.linkDragSource == b.linkDragSource && a.linkDragPointer == b.linkDragPointer &&
         a.fillPreview == b.fillPreview && a.borderPreview == b.borderPreview && f.label == g.label &&
         f.colorIndex == g.colorIndex && f.fillColorIndex == g.fillColorIndex && f.strokeWidth == g.strokeWidth &&
         f.fontSize == g.fontSize && f.shape == g.shape && f.cornerRadius == g.cornerRadius &&
         f.description == g.description && f.imagePath == g.imagePath;
}

QEasingCurve cubic(double x1, double y1, double x2, double y2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return curve;
}

QString trimmedText(const QString& text) { return text.trimmed(); }

std::int64_t steadyMs() {
  // A steady clock does not jump when the system time is set, so the difference of two readings
  // stays meaningful.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Runs the step once control is back in the event loop. With `this` as context, Qt drops the call
// if the view is destroyed first; the flag covers the time between dispose and the actual
// deletion.
template <class F>
void NodeView::afterFrame(F step) {
  QTimer::singleShot(0, this, [this, step = std::move(step)]() mutable {
    if (!disposed_) step();
  });
}

NodeView::NodeView(NodeViewInputs inputs, NodeViewCallbacks callbacks, ThemePalette palette, QObject* afterFrameContext)
    : inputs_(std::move(inputs)),
      callbacks_(std::move(callbacks)),
      palette_(std::move(palette)),
      afterFrameContext_(afterFrameContext),
      labelSaveTimer_(new QTimer(this)),
      moveAnimation_(new QVariantAnimation(this)),
      bodyScaleAnimation_(new QVariantAnimation(this)) {
  nowMs_ = steadyMs;
  // nowMs_ is read when the tap happens, so a clock given later through setClock is the one used.
  linkText_ = std::make_unique<LinkText>([this] { lastLinkTap_ = nowMs_(); });
  refreshContent();
  const MindMapNode& node = inputs_.node;
  displayX_ = node.x();
  displayY_ = node.y();
  displayWidth_ = node.width();
  displayHeight_ = node.height();
  displayRotation_ = node.rotation();

  setAcceptHoverEvents(true);
  setFlag(ItemIsFocusable, false);
  // Panning only translates the picture, so a cached body is blitted, not painted again.
  setCacheMode(DeviceCoordinateCache);

  labelSaveTimer_->setSingleShot(true);
  labelSaveTimer_->setInterval(kLabelSaveDelayMs);

  moveAnimation_->setDuration(kGlideMs);
  moveAnimation_->setStartValue(0.0);
  moveAnimation_->setEndValue(1.0);
  moveAnimation_->setEasingCurve(cubic(0.215, 0.61, 0.355, 1.0));
  connect(moveAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    if (disposed_) return;
    const double t = value.toDouble();
    // t runs from 0 to 1 along the easing curve: gliding from 100 to 300, t = 0.25 shows 150.
    displayX_ = glideFrom_.x() + (glideTo_.x() - glideFrom_.x()) * t;
    displayY_ = glideFrom_.y() + (glideTo_.y() - glideFrom_.y()) * t;
    placeItem();
  });

  bodyScaleAnimation_->setDuration(140);
  bodyScaleAnimation_->setEasingCurve(cubic(0, 0, 0.58, 1));
  connect(bodyScaleAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    bodyScale_ = value.toDouble();
    repaintBody();
  });


  placeItem();
  updateCursor();
  // startLabelEditing calls back into the canvas, so it waits until the constructor has returned.
  if (inputs_.editRequested) afterFrame([this] { startLabelEditing(); });
  afterFrame([this] { initialTextFit(); });
}

NodeView::~NodeView() = default;

// An empty function brings the steady clock back, so nowMs_ can be called without a test.
void NodeView::setClock(std::function<std::int64_t()> nowMs) { nowMs_ = nowMs ? std::move(nowMs) : steadyMs; }

void NodeView::refreshContent() {
  const MindMapNode& node = inputs_.node;
  linkText_->setText(node.label());
  if (!node.imagePath()) {
    image_.reset();
    return;
  }
  // Kept across path changes, so the old picture can stay up during a new lookup. A node that
  // loses its path drops the object, and with it the answer of any fetch still running.
  if (!image_) image_ = std::make_unique<NodeImage>([this] { update(); }, callbacks_.fetchImage);
  image_->setPath(*node.imagePath());
}

bool NodeView::isGliding() const { return moveAnimation_->state() == QAbstractAnimation::Running; }

QRectF NodeView::bodyRect() const { return {kMargin, kMargin, displayWidth_, displayHeight_}; }

QRectF NodeView::boundingRect() const {
  return {0, 0, displayWidth_ + 2 * kMargin, displayHeight_ + 2 * kMargin};
}

QPainterPath NodeView::shape() const {
  QPainterPath path;
  // The margin takes the pointer too, not only the body.
  path.addRect(boundingRect());
  return path;
}

// Only stores the size. placeItem has to follow, or the rotation centre and the children stay
// where the old size put them.
void NodeView::setShownSize(double width, double height) {
  if (width == displayWidth_ && height == displayHeight_) return;
  // The scene's index finds the item by the box it reports, so it must hear of a new box while
  // the old one is still reported: told after, it keeps the item in the cells of the old box
  // that the new one leaves, and those keep pointing at it once it is gone.
  prepareGeometryChange();
  displayWidth_ = width;
  displayHeight_ = height;
}

void NodeView::placeItem() {
  // The item begins one margin up and left of the body, so the body itself lands on displayX_,
  // displayY_. The origin below is the body's centre: a 200 × 100 body turns about (100, 50) past
  // the margin, and a new size needs a new origin.
  setPos(displayX_ - kMargin, displayY_ - kMargin);
  setTransformOriginPoint(displayWidth_ / 2 + kMargin, displayHeight_ / 2 + kMargin);
  setRotation(displayRotation_ * kRadiansToDegrees);
  layoutChildren();
  followBodyLayer();
  repaintBody();
}

void NodeView::followBodyLayer(bool zoomed) {
  const NodeDetail detail = nodeDetailAt(inputs_.node, displayWidth_, displayHeight_, inputs_.zoom);
  // The layer takes bodies too small for decoration and text. A picture, a selection or an open
  // editor keeps the view painting itself, however far out the zoom is.
  const bool inLayer = !detail.decorated && !detail.text && !image_ && !inputs_.selected && !editing_;
  if (inLayer == bodyInLayer_) return;
  bodyInLayer_ = inLayer;
  // The scene paints no view without contents. Its cached picture stays: it is not painted
  // meanwhile, every change of the body marks it stale (repaintBody), and a zoom back to where it
  // was painted shows it again without painting.
  setFlag(ItemHasNoContents, inLayer);
  // A new zoom repaints the whole view: a step across the threshold, which takes thousands of
  // views at once, then marks nothing itself.
  if (zoomed) {
    // layerPart_ remembers the scene area where the layer shows this body, so that the area can be
    // repainted once the body moves or leaves.
    layerPart_ = inLayer ? sceneBoundingRect() : QRectF();
    return;
  }
  if (inLayer) {
    repaintLayerPart();
    return;
  }
  // Back to its own painting: the layer repaints the place it showed the body, then the view draws
  // itself.
  if (scene()) scene()->update(layerPart_);
  layerPart_ = QRectF();
  update();
}

void NodeView::repaintBody() {
  update();
  if (bodyInLayer_) repaintLayerPart();
}

void NodeView::repaintLayerPart() {
  if (!scene()) return;
  // A view without contents has nothing repainted for its own update: the scene repaints the
  // layer where the body was and where it is.
  const QRectF now = sceneBoundingRect();
  // One update covers both places: a body that went from x 0–100 to 50–150 has 0–150 repainted.
  scene()->update(layerPart_ | now);
  layerPart_ = now;
}

QVariant NodeView::itemChange(GraphicsItemChange change, const QVariant& value) {
  // ItemSceneChange comes while the old scene is still set, the last moment to have its layer
  // repaint without this body. ItemSceneHasChanged comes with the new scene in place, whose layer
  // must now show it.
  if (bodyInLayer_ && change == ItemSceneChange && scene()) {
    scene()->update(layerPart_ | sceneBoundingRect());
    layerPart_ = QRectF();
  } else if (bodyInLayer_ && change == ItemSceneHasChanged) {
    repaintLayerPart();
  }
  return QGraphicsObject::itemChange(change, value);
}

void NodeView::ensureHandles() {
  if (handlesMade_) return;
  handlesMade_ = true;
  // Each control sits at the index of its enum value, so those values have to run from 0 without
  // gaps: the loops over these arrays do not test for null.
  for (const ResizeHandleId id : kResizeHandles) resizeHandles_[static_cast<int>(id)] = new ResizeHandleItem(*this, id);
  for (int corner = 0; corner < 4; ++corner) rotationHandles_[corner] = new RotationHandleItem(*this, corner);
  for (const ConnectionSide side : kConnectionSides) anchors_[static_cast<int>(side)] = new SideAnchorItem(*this, side);
}

bool NodeView::handlesShownAtZoom() const {
  return nodeDetailAt(inputs_.node, displayWidth_, displayHeight_, inputs_.zoom).decorated;
}

void NodeView::layoutChildren() {
  const double w = displayWidth_;
  const double h = displayHeight_;
  const bool handles = inputs_.onlySelected && !inputs_.penActive && handlesShownAtZoom();
  // Most nodes of a large canvas are never touched: their handles are made when first wanted,
  // which keeps the scene's index to one item per node.
  if (handles || hovered_ || inputs_.linkDragActive) ensureHandles();
  // Nothing wants the handles yet, but an editor may still need its place.
  if (!handlesMade_) {
    layoutEditor();
    return;
  }
  for (ResizeHandleItem* handle : resizeHandles_) {
    const LocalPoint at = resizeHandleTopLeft(handle->id(), w, h);
    handle->setPos(at.x, at.y);
    handle->setVisible(handles);
  }
  for (RotationHandleItem* handle : rotationHandles_) {
    const QPointF d = handle->direction();
    // The ring's corners lie at 24 and at the size plus 48. On a node 200 wide, corner 1 has its
    // ring corner at (248, 24), its centre 9 further out each way at (257, 15), and its top left
    // at (243, 1), half of the 28 box back.
    const QPointF ringCorner(d.x() < 0 ? 24 : w + 48, d.y() < 0 ? 24 : h + 48);
    handle->setPos(ringCorner + d * 9 - QPointF(14, 14));
    handle->setVisible(handles);
  }
  for (SideAnchorItem* anchor : anchors_) {
    const LocalPoint at = anchorCentre(anchor->side(), w, h);
    // anchorCentre gives a centre, unlike resizeHandleTopLeft, so half of the anchor's 40 box is
    // taken off.
    anchor->setPos(at.x - 20, at.y - 20);
    anchor->refresh();
  }
  layoutEditor();
}

void NodeView::layoutEditor() {
  const double w = displayWidth_;
  const double h = displayHeight_;
  if (editor_) {
    const double textWidth = nodeTextWidth(w, borderWidth());
    // The width goes first, because it decides how the text wraps and so the height read next.
    editor_->setTextWidthCentred(textWidth);
    const double editorHeight = editor_->boundingRect().height();
    editor_->setPos(kMargin + (w - textWidth) / 2, kMargin + (h - editorHeight) / 2);
  }
}

void NodeView::updateCursor() {
  if (editing_) {
    setCursor(Qt::IBeamCursor);
  } else {
    setCursor(dragging_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
  }
}

void NodeView::updateBodyScale() {
  // Dragging outranks hover, so a dragged body keeps 1.04 while the pointer is over it.
  const double target = dragging_ ? 1.04 : hovered_ ? 1.02 : 1.0;
  // Already on the way to this target; a restart would begin the easing afresh at every call.
  if (bodyScaleAnimation_->endValue().toDouble() == target && bodyScaleAnimation_->state() == QAbstractAnimation::Running) {
    return;
  }
  if (target == bodyScale_) return;
  bodyScaleAnimation_->stop();
  // Starts from the scale shown now, so a hover that ends at 1.01 shrinks from there without a
  // jump.
  bodyScaleAnimation_->setStartValue(bodyScale_);
  bodyScaleAnimation_->setEndValue(target);
  bodyScaleAnimation_->start();
}

double NodeView::borderWidth() const { return nodeBorderWidth(inputs_.node, inputs_.borderPreview); }

void NodeView::setPalette(const ThemePalette& palette) {
  if (palette == palette_) return;
  palette_ = palette;
  repaintBody();
  if (handlesMade_) for (ResizeHandleItem* handle : resizeHandles_) handle->update();
  if (handlesMade_) for (RotationHandleItem* handle : rotationHandles_) handle->update();
  if (handlesMade_) for (SideAnchorItem* anchor : anchors_) anchor->update();
}

void NodeView::setViewTransform(const QPointF& viewOffset, double zoom) {
  if (disposed_ || (inputs_.viewOffset == viewOffset && inputs_.zoom == zoom)) return;
  // Far out the handles give way to the node's plain shape; they come back closer in. Only a
  // view with handles asks: a zoom step reaches every view of the map.
  const bool handlesFollow = handlesMade_ && inputs_.onlySelected && inputs_.zoom != zoom;
  // handlesShownAtZoom reads the stored zoom, so it is asked once before the new zoom is written
  // and again after.
  const bool handlesWere = handlesFollow && handlesShownAtZoom();
  inputs_.viewOffset = viewOffset;
  const bool zoomed = inputs_.zoom != zoom;
  inputs_.zoom = zoom;
  followBodyLayer(zoomed);
  if (handlesFollow && handlesShownAtZoom() != handlesWere) {
    layoutChildren();
    return;
  }
  // Only the anchors measure in screen pixels.
  if (hoverPoint_ || inputs_.linkDragActive) {
    if (handlesMade_) for (SideAnchorItem* anchor : anchors_) anchor->refresh();
  }
}

// ---- lifecycle ----

bool NodeViewInputs::sameNode(const MindMapNode& a, const MindMapNode& b) {
  const MindMapNode::Fields& f = a.fields();
  const MindMapNode::Fields& g = b.fields();
  // The same Fields object needs no comparison, which would otherwise walk the label, the
  // connections and the pen points.
  if (&f == &g) return true;
  // A field absent from this list is not compared, so a new node field has to be added here for
  // its change to be noticed.
  auto all = [](const MindMapNode::Fields& n) {
    return std::tie(n.id, n.label, n.colorIndex, n.size, n.parentId, n.x, n.y, n.mindmapId, n.shape, n.imagePath,
                    n.width, n.height, n.connectedTo, n.description, n.cornerRadius, n.strokeColorIndex,
                    n.strokeWidth, n.fontSize, n.connections, n.rotation, n.opacity, n.fillColorIndex, n.penPoints);
  };
  return all(f) == all(g);
}

void NodeView::setInputs(NodeViewInputs next) {
  if (disposed_) return;
  // A build that changed other nodes hands this one what it already shows: nothing to do.
  if (next == inputs_ && displayWidth_ == next.node.width() && displayHeight_ == next.node.height() &&
      displayRotation_ == next.node.rotation()) {
    return;
  }
  // The old inputs are kept aside because each check below weighs the new ones against them.
  const NodeViewInputs old = std::move(inputs_);
  inputs_ = std::move(next);
  refreshContent();
  const MindMapNode& node = inputs_.node;
  const MindMapNode& was = old.node;
  bool geometry = false;

  // A gesture owns the value it is changing: during a drag, a resize or a rotation the stored
  // value does not pull the shown one back.
  if (!dragging_ && (node.x() != was.x() || node.y() != was.y())) {
    if (inputs_.peerDraft) {
      moveAnimation_->stop();
      displayX_ = node.x();
      displayY_ = node.y();
      geometry = true;
    } else {
      animatePositionTo(node.x(), node.y());
      // Needed even without a glide: for a short distance animatePositionTo only sets the shown
      // position, and placeItem has to carry it to the item.
      geometry = true;
    }
  }
  // Size and rotation are compared with what is shown, not with the old node, so a shown value
  // that differs from the stored one is brought back.
  if (!resizing_ && (displayWidth_ != node.width() || displayHeight_ != node.height())) {
    setShownSize(node.width(), node.height());
    geometry = true;
  }
  if (!rotating_ && displayRotation_ != node.rotation()) {
    displayRotation_ = node.rotation();
    geometry = true;
  }
  const MindMapNode::Fields& f = node.fields();
  const MindMapNode::Fields& g = was.fields();
  // These fields can change the height the text needs. The fit is put off so that it measures
  // against the geometry placed further down.
  if (!resizing_ && !editing_ &&
      (f.fontSize != g.fontSize || f.strokeWidth != g.strokeWidth || f.colorIndex != g.colorIndex ||
       f.width != g.width || f.label != g.label)) {
    afterFrame([this] { autoGrowHeight(); });
  }
  if (!editing_ && f.label != g.label) setEditorText(f.label);
  // Only a request that was not there before opens the editor; one that stays set through later
  // builds does not open it again.
  if (inputs_.editRequested && !old.editRequested && !editing_) afterFrame([this] { startLabelEditing(); });

  if (inputs_.penActive != old.penActive) {
    // With the pen on, the whole view lets the pointer through to the canvas.
    setAcceptedMouseButtons(inputs_.penActive ? Qt::NoButton : Qt::AllButtons);
    setAcceptHoverEvents(!inputs_.penActive);
  }
  const bool anchorsMayChange = inputs_.zoom != old.zoom || inputs_.viewOffset != old.viewOffset;
  if (geometry) {
    placeItem();
  } else if (!sameLook(old, inputs_)) {
    layoutChildren();
    followBodyLayer();
    repaintBody();
  } else if (anchorsMayChange && (hoverPoint_ || inputs_.linkDragActive)) {
    if (handlesMade_) for (SideAnchorItem* anchor : anchors_) anchor->refresh();
  }
  // A zoom alone can carry the body into the layer or out of it. Where a branch above has settled
  // this already, the call returns early.
  followBodyLayer(inputs_.zoom != old.zoom);
}

void NodeView::animatePositionTo(double x, double y) {
  const QPointF shown(displayX_, displayY_);
  const QPointF target(x, y);
  // Measured from the shown place, so a new target during a glide continues from there. From (0,
  // 0) to (3, 4) the distance is 5; anything below kGlideMinDistance snaps.
  if (std::hypot(target.x() - shown.x(), target.y() - shown.y()) >= kGlideMinDistance) {
    moveAnimation_->stop();
    glideFrom_ = shown;
    glideTo_ = target;
    moveAnimation_->setCurrentTime(0);
    moveAnimation_->start();
  } else {
    moveAnimation_->stop();
    displayX_ = x;
    displayY_ = y;
  }
}

void NodeView::showStoredNode() {
  if (disposed_) return;
  const MindMapNode& node = inputs_.node;
  // Stopped first, or the next tick of a running glide would overwrite the stored position.
  moveAnimation_->stop();
  displayX_ = node.x();
  displayY_ = node.y();
  setShownSize(node.width(), node.height());
  displayRotation_ = node.rotation();
  placeItem();
}

void NodeView::initialTextFit() {
  const MindMapNode& node = inputs_.node;
  if (node.label().empty()) return;
  const double needed = measureNodeHeight(node, node.label(), displayWidth_, borderWidth());
  // Only grows, and only on the screen: unlike autoGrowHeight, no callback hears of the new
  // height.
  if (needed > displayHeight_) {
    setShownSize(displayWidth_, needed);
    placeItem();
  }
}

void NodeView::autoGrowHeight() {
  const MindMapNode& node = inputs_.node;
  if (resizing_ || node.imagePath()) return;
  const double needed = measureNodeHeight(node, node.label(), displayWidth_, borderWidth());
  // Half a unit of slack absorbs small differences in measuring: 80.3 needed against 80 shown
  // changes nothing, 81 grows the node and is reported.
  if (needed > displayHeight_ + 0.5) {
    setShownSize(displayWidth_, needed);
    placeItem();
    if (callbacks_.onAutoSize) callbacks_.onAutoSize(displayWidth_, needed);
  }
}

void NodeView::dispose() {
  if (disposed_) return;
  disposed_ = true;
  const bool gestureWasOpen = gestureOpen_;
  const bool wasEditing = editing_;
  // The view may be deleted before the timer fires, so the callbacks are copied and the timer
  // hangs on afterFrameContext_ instead of `this`.
  if (gestureWasOpen || wasEditing) {
    // The canvas closes the transactions of a node that went away (undo, a remote delete).
    QTimer::singleShot(0, afterFrameContext_, [callbacks = callbacks_, gestureWasOpen, wasEditing] {
      if (gestureWasOpen && callbacks.onGestureEnd) callbacks.onGestureEnd();
      if (wasEditing && callbacks.onEditingChanged) callbacks.onEditingChanged(false);
    });
  }
  gestureOpen_ = false;
  editing_ = false;  // so that the editor's focus loss below ends nothing
  labelSaveTimer_->stop();
  labelSaveTimer_->disconnect();
  moveAnimation_->stop();
  bodyScaleAnimation_->stop();
  if (editor_) {
    editor_->hide();
    editor_->deleteLater();
    editor_ = nullptr;
  }
  // Out of the stack it stands in, which would otherwise delete it with itself.
  if (parentItem()) setParentItem(nullptr);
  if (scene()) scene()->removeItem(this);
  // removeItem leaves the item without an owner, so the view deletes itself, and later, so that a
  // handler of its own still on the call stack can finish.
  deleteLater();
}

// ---- label editing ----

void NodeView::setEditorText(const std::string& text) {
  if (!editor_) return;
  editor_->setPlainText(QString::fromStdString(text));
  QTextCursor cursor = editor_->textCursor();
  cursor.clearSelection();
  editor_->setTextCursor(cursor);
}

void NodeView::startLabelEditing() {
  if (editing_ || disposed_ || inputs_.node.imagePath()) return;
  editing_ = true;
  editor_ = new NodeLabelEditor(*this);
  editor_->setFont(nodeLabelFont(inputs_.node.fields().fontSize));
  editor_->setDefaultTextColor(palette_.preset.text);
  setEditorText(inputs_.node.label());
  // The whole label starts out selected, so the first key typed replaces it.
  QTextCursor all = editor_->textCursor();
  all.select(QTextCursor::Document);
  editor_->setTextCursor(all);
  // Connected after the label was put in, so that filling the editor does not count as typing.
  connect(editor_->document(), &QTextDocument::contentsChanged, this, [this] { editorTextChanged(); });
  layoutChildren();
  updateCursor();
  followBodyLayer();
  update();
  if (callbacks_.onEditDone) callbacks_.onEditDone();
  if (callbacks_.onEditingChanged) callbacks_.onEditingChanged(true);
  afterFrame([this] {
    // The edit may have ended before this deferred step runs.
    if (!editor_) return;
    // The keys reach the editor through the view that shows it: that view takes the focus too.
    if (scene() && !scene()->views().isEmpty()) scene()->views().front()->setFocus(Qt::OtherFocusReason);
    editor_->setFocus(Qt::OtherFocusReason);
  });
}

void NodeView::editorTextChanged() {
  if (!editing_ || !editor_) return;
  const QString text = editor_->toPlainText();
  const MindMapNode& node = inputs_.node;
  const double needed = measureNodeHeight(node, text.toStdString(), displayWidth_, borderWidth());
  // While typing, the height follows the text both ways; autoGrowHeight only lets it grow.
  if (std::abs(needed - displayHeight_) > 0.5) {
    setShownSize(displayWidth_, needed);
    placeItem();
    if (callbacks_.onResized) callbacks_.onResized(displayWidth_, displayHeight_);
  }
  // Every change drops the pending save together with the label it captured, so only the text left
  // alone for kLabelSaveDelayMs is sent. Without the disconnect, the earlier connections would
  // fire as well, each with its old label.
  labelSaveTimer_->stop();
  labelSaveTimer_->disconnect();
  const QString trimmed = trimmedText(text);
  // Not saved while typing: blank text, a text starting with "/", which finishNodeEditing offers
  // to onTextCommand, and a text equal to the stored label.
  if (trimmed.isEmpty() || trimmed.startsWith('/') || trimmed.toStdString() == inputs_.node.label()) return;
  connect(labelSaveTimer_, &QTimer::timeout, this, [this, label = trimmed.toStdString()] {
    if (editing_ && !disposed_ && callbacks_.onLabelChanged) callbacks_.onLabelChanged(label);
  });
  labelSaveTimer_->start();
}

void NodeView::finishNodeEditing() {
  labelSaveTimer_->stop();
  labelSaveTimer_->disconnect();
  if (!editing_) return;
  // Cleared before the editor is hidden: hiding it can take its focus, which calls this method
  // again, and that call must stop at the test above.
  editing_ = false;
  const QString text = editor_ ? editor_->toPlainText() : QString();
  if (editor_) {
    editor_->hide();
    editor_->deleteLater();
    editor_ = nullptr;
  }
  updateCursor();
  followBodyLayer();
  repaintBody();
  if (callbacks_.onEditingChanged) callbacks_.onEditingChanged(false);
  const std::string trimmed = trimmedText(text).toStdString();
  // A command that onTextCommand accepts ends here and leaves the label as it was; one it refuses
  // is saved below like any other text.
  if (!trimmed.empty() && trimmed.front() == '/' && callbacks_.onTextCommand && callbacks_.onTextCommand(trimmed)) {
    return;
  }
  // Blank text is not sent, so clearing the editor keeps the old label.
  if (!trimmed.empty() && trimmed != inputs_.node.label() && callbacks_.onLabelChanged) {
    callbacks_.onLabelChanged(trimmed);
  }
}

}  // namespace velmora
