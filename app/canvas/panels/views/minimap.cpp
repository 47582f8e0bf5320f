#include "app/canvas/panels/views/minimap.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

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

const QPixmap& Minimap::nodesPicture(const QRectF& worldBounds) {
  const qreal ratio = devicePixelRatioF();
  if (picture_.pixmap.isNull() || picture_.nodes != inputs_.nodes || picture_.worldBounds != worldBounds ||
      picture_.pixmap.devicePixelRatio() != ratio) {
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
