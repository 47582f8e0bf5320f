#include "app/canvas/panels/views/minimap.h"

#include <QMouseEvent>
#include <utility>
#include <QPainter>
#include <QPainterPath>

#include "app/canvas/nodes/nodes_bounds.h"
#include "app/canvas/painters/minimap_painter.h"
#include "app/canvas/panels/minimap_geometry.h"
#include "app/core/held_call.h"
#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/widgets/panel_shadow.h"

namespace velmora {

namespace {

constexpr qreal kMinimapRadius = 8;
constexpr qreal kMinimapClipRadius = 7;

}  // namespace

Minimap::Minimap(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName("minimap");
  setCursor(Qt::PointingHandCursor);
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] {
    picture_ = {};
    update();
  });
  PanelShadow::attachToCards(*this, kMinimapRadius, [this] { return std::vector<QRect>{boxRect()}; });
  resize(sizeHint());
}

void Minimap::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  update();
}

QSize Minimap::sizeHint() const {
  const QMargins shadow = shadowExtent(panelShadows(paletteOf(this)));
  return QSize(static_cast<int>(MinimapPainter::kWidth) + shadow.left() + shadow.right(),
               static_cast<int>(MinimapPainter::kHeight) + shadow.top() + shadow.bottom());
}

QRect Minimap::boxRect() const {
  const QMargins shadow = shadowExtent(panelShadows(paletteOf(this)));
  return QRect(QPoint(shadow.left(), shadow.top()),
               QSize(static_cast<int>(MinimapPainter::kWidth), static_cast<int>(MinimapPainter::kHeight)));
}

QRectF Minimap::bounds() const {
  if (measuredNodes_ != inputs_.nodes) {
    measuredNodes_ = inputs_.nodes;
    nodeBounds_ = inputs_.nodes && !inputs_.nodes->empty() ? std::optional<QRectF>(nodesBounds(*inputs_.nodes))
                                                          : std::nullopt;
  }
  return minimapBounds(nodeBounds_, inputs_.viewOffset, inputs_.zoom, inputs_.canvasSize);
}

namespace {

// The nodes that only one of the two lists holds as they are (put in, taken out or stored
// again), from both lists, when there are few. Nodes of both keep their order, so the two are
// walked side by side; where they part, the one with more nodes left holds the odd one.
std::optional<std::vector<const MindMapNode*>> fewChangedNodes(const std::vector<MindMapNode>& now,
                                                               const std::vector<MindMapNode>& before) {
  constexpr std::size_t kFewNodes = 256;
  std::vector<const MindMapNode*> changed;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < now.size() || j < before.size()) {
    const bool both = i < now.size() && j < before.size();
    // A node that was not stored again shares its fields with the old list's.
    if (both && &now[i].fields() == &before[j].fields()) {
      ++i;
      ++j;
      continue;
    }
    if (changed.size() >= 2 * kFewNodes) return std::nullopt;
    if (both && now[i].id() == before[j].id()) {
      changed.push_back(&now[i++]);
      changed.push_back(&before[j++]);
    } else if (now.size() - i > before.size() - j) {
      changed.push_back(&now[i++]);
    } else {
      changed.push_back(&before[j++]);
    }
  }
  return changed;
}

}  // namespace

const QPixmap& Minimap::nodesPicture(const QRectF& worldBounds) {
  const qreal ratio = devicePixelRatioF();
  const bool samePicture = !picture_.pixmap.isNull() && picture_.worldBounds == worldBounds &&
                           picture_.pixmap.devicePixelRatio() == ratio;
  if (samePicture && picture_.nodes != inputs_.nodes && picture_.nodes && inputs_.nodes) {
    // A store, a paste or a removal of a few nodes paints again only where they were and are,
    // with every node there.
    if (const std::optional<std::vector<const MindMapNode*>> changed = fewChangedNodes(*inputs_.nodes, *picture_.nodes)) {
      // It holds the nodes `changed` points into.
      const std::shared_ptr<const std::vector<MindMapNode>> before = std::exchange(picture_.nodes, inputs_.nodes);
      if (changed->empty()) return picture_.pixmap;
      const MinimapPainter map{.nodes = inputs_.nodes, .worldBounds = worldBounds};
      QRectF area;
      for (const MindMapNode* node : *changed) area |= map.mapReachOf(*node, QPointF(0, 0));
      // Whole device pixels, so the pixels cleared are exactly those painted again.
      const QRect device = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect();
      const QRectF aligned(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio);
      QPainter painter(&picture_.pixmap);
      painter.setClipRect(aligned);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.fillRect(aligned, Qt::transparent);
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      map.paintNodes(painter, QPointF(0, 0), aligned);
      return picture_.pixmap;
    }
  }
  if (!samePicture || picture_.nodes != inputs_.nodes) {
    QPixmap pixmap((QSizeF(MinimapPainter::kWidth, MinimapPainter::kHeight) * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    MinimapPainter{.nodes = inputs_.nodes, .worldBounds = worldBounds}.paintNodes(painter, QPointF(0, 0));
    painter.end();
    picture_ = {inputs_.nodes, worldBounds, std::move(pixmap)};
  }
  return picture_.pixmap;
}

void Minimap::centreViewAt(QPointF boxPoint) {
  if (!inputs_.onCentre) return;
  // The bounds follow the view, so each step of a drag maps with the bounds of that moment.
  const QPointF canvasPoint = minimapToCanvas(boxPoint, bounds());
  // Moving the view hands this minimap new inputs while the old handler still runs.
  callHeld(inputs_.onCentre, offsetCentring(canvasPoint, inputs_.zoom, inputs_.canvasSize));
}

void Minimap::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QRectF box(boxRect());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.panel);
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kMinimapRadius, kMinimapRadius);
  painter.save();
  QPainterPath clip;
  clip.addRoundedRect(box, kMinimapClipRadius, kMinimapClipRadius);
  painter.setClipPath(clip);
  const QRectF worldBounds = bounds();
  painter.drawPixmap(box.topLeft(), nodesPicture(worldBounds));
  MinimapPainter{
      .nodes = inputs_.nodes,
      .worldBounds = worldBounds,
      .viewOffset = inputs_.viewOffset,
      .zoom = inputs_.zoom,
      .viewportSize = inputs_.canvasSize,
      .accentColor = resolveAccentColor(palette),
  }
      .paintVisible(painter, box.topLeft());
  painter.restore();
  paintOutlineDecoration(painter, box, outlineDecoration(palette, kMinimapRadius));
}

void Minimap::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  centreViewAt(event->position() - boxRect().topLeft());
}

void Minimap::mouseMoveEvent(QMouseEvent* event) {
  if (!event->buttons().testFlag(Qt::LeftButton)) return;
  centreViewAt(event->position() - boxRect().topLeft());
}

}  // namespace velmora
