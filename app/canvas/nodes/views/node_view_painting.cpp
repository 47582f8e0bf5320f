// How a node view paints its body, its label and description, its picture and its outline.

#include "app/canvas/nodes/views/node_view.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include "app/canvas/nodes/node_text_layout.h"
#include "app/canvas/nodes/views/link_text.h"
#include "app/canvas/nodes/views/node_image.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/decorations.h"

namespace velmora {

// ---- painting ----

QRectF NodeView::shownBody() const {
  // Scales the body about its own centre, so it grows in place: 200 × 100 at a scale of 1.05
  // becomes 210 × 105, with the left edge 5 further out and the top 2.5. Label, corners and fill
  // all measure from this rectangle and so follow the scale.
  const QRectF unscaled = bodyRect();
  const QPointF centre = unscaled.center();
  return {centre.x() - unscaled.width() * bodyScale_ / 2, centre.y() - unscaled.height() * bodyScale_ / 2,
          unscaled.width() * bodyScale_, unscaled.height() * bodyScale_};
}

QRectF NodeView::labelRect() const {
  const MindMapNode& node = inputs_.node;
  const QRectF body = shownBody();
  const double textWidth = nodeTextWidth(body.width(), borderWidth());
  const QString label = QString::fromStdString(node.label());
  const double labelHeight =
      wrappedTextHeight(nodeLabelFont(node.fields().fontSize), label.isEmpty() ? QStringLiteral(" ") : label, textWidth);
  // The description counts towards the height that is centred, although the rectangle returned
  // covers the label alone.
  double blockHeight = labelHeight;
  if (node.description()) {
    // The gap of 2 is the one paint() leaves below the label; if the two differ, the block no
    // longer sits in the middle.
    blockHeight += 2 + wrappedTextHeight(nodeDescriptionFont(), QString::fromStdString(*node.description()), textWidth);
  }
  // Centred while it fits; a text taller than the node starts at the top padding, so that its
  // first words show and the cut falls at the end.
  const double padding = (body.width() - textWidth) / 2;
  // In a body 100 high with a padding of 8, a block of 60 starts at 20, while one of 140 would
  // start at −20 and is held at 8.
  const double top = std::max(body.center().y() - blockHeight / 2, body.top() + padding);
  return {body.center().x() - textWidth / 2, top, textWidth, labelHeight};
}

std::optional<std::size_t> NodeView::linkAt(const QPointF& localPoint) const {
  // While editing, or with a picture, paint() does not draw the label through linkText_, so there
  // is no link to hit. Otherwise the rectangle and font must be the ones paint() uses, or hits
  // drift away from the drawn words.
  if (editing_ || inputs_.node.imagePath() || !linkText_->hasLinks()) return std::nullopt;
  return linkText_->linkAt(localPoint, labelRect(), nodeLabelFont(inputs_.node.fields().fontSize));
}

double NodeView::bodyRadius() const {
  if (inputs_.node.shape() == "diamond") return 0.0;
  const QRectF body = shownBody();
  // A corner cannot exceed half the shorter side: 30 on a body of 80 × 40 becomes 20, which rounds
  // the short ends fully.
  return std::min(nodeCornerRadius(inputs_.node), std::min(body.width(), body.height()) / 2);
}

void NodeView::paintFilledBody(QPainter& painter) const {
  // Corners rounded by less than half a pixel show as square ones.
  constexpr double kLeastRoundPixels = 0.5;
  // Without a path object: thousands of bodies are painted so with a whole map in view.
  const double radius = bodyRadius();
  painter.setPen(Qt::NoPen);
  painter.setBrush(bodyColor());
  // A radius of 8 at a level of detail of 0.05 covers 0.4 pixels and is drawn square; at 0.1 it
  // covers 0.8 and is drawn round.
  if (radius * QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter.worldTransform()) < kLeastRoundPixels) {
    painter.drawRect(shownBody());
  } else {
    painter.drawRoundedRect(shownBody(), radius, radius);
  }
}

QColor NodeView::bodyColor() const {
  // A preview wins over the stored index even when it is negative, which then shows the card
  // colour.
  const std::int64_t fill = inputs_.fillPreview ? *inputs_.fillPreview : inputs_.node.fields().fillColorIndex;
  return fill < 0 ? palette_.preset.card : colorForIndex(fill);
}

void NodeView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const MindMapNode& node = inputs_.node;
  const QColor accent = resolveAccentColor(palette_);
  painter->setRenderHint(QPainter::Antialiasing);
  const NodeDetail detail = nodeDetailAt(node, displayWidth_, displayHeight_,
                                         QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()));

  // Drawn ahead of the early return below, so a selected node keeps its frame at low detail. It is
  // sized from the display size and does not follow bodyScale_.
  if (inputs_.selected) {
    painter->setPen(QPen(accent, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(24, 24, displayWidth_ + 24, displayHeight_ + 24));
  }

  const QRectF body = shownBody();
  const bool diamond = node.shape() == "diamond";
  const double radius = bodyRadius();

  if (detail.decorated && !inputs_.selected && !hovered_ && !dragging_) paintBoxShadows(*painter, body, radius, cardShadows(palette_));

  // Only the fill would be visible, so this leaves before a path is built or the painter saved. A
  // loaded picture still has to take the longer way.
  if (!detail.decorated && !detail.text && !image_) {
    paintFilledBody(*painter);
    return;
  }
  QPainterPath bodyPath;
  bodyPath.addRoundedRect(body, radius, radius);
  if (!node.imagePath()) painter->fillPath(bodyPath, bodyColor());

  painter->save();
  // The clip cuts the picture, overlong text and the caption to the rounded corners. The restore
  // below lifts it before the border is drawn.
  painter->setClipPath(bodyPath);
  if (image_) image_->paint(*painter, body, palette_);
  if (!detail.text) {
    // Nothing of the text can be read.
  } else if (!editing_ && !node.imagePath()) {
    const QRectF label = labelRect();
    linkText_->setText(node.label());
    linkText_->paint(*painter, label, nodeLabelFont(node.fields().fontSize), palette_.preset.text, accent);
    if (node.description()) {
      const QString description = QString::fromStdString(*node.description());
      const QFont descriptionFont = nodeDescriptionFont();
      // Uses the same font and width as labelRect(), so the text takes exactly the height that was
      // reserved for it.
      const double descriptionHeight = wrappedTextHeight(descriptionFont, description, label.width());
      painter->setFont(descriptionFont);
      painter->setPen(palette_.preset.textMuted);
      painter->drawText(QRectF(label.left(), label.bottom() + 2, label.width(), descriptionHeight), description,
                        nodeTextOption());
    }
  } else if (node.imagePath() && !node.label().empty() && node.label() != "Bild") {
    // The caption along the bottom edge, on a shade that keeps white text readable.
    const QFont font = nodeLabelFont(node.fields().fontSize);
    const QFontMetricsF metrics(font);
    // The 12 is the 6 above and below the text taken off again when drawing: a line spacing of 18
    // gives a strip of 30.
    const double captionHeight = metrics.lineSpacing() + 12;
    const QRectF caption(body.left(), body.bottom() - captionHeight, body.width(), captionHeight);
    QLinearGradient shade(caption.topLeft(), caption.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 204));
    painter->fillRect(caption, shade);
    painter->setFont(font);
    painter->setPen(Qt::white);
    const QString text = metrics.elidedText(QString::fromStdString(node.label()), Qt::ElideRight, caption.width() - 16);
    painter->drawText(caption.adjusted(8, 6, -8, -6), Qt::AlignCenter, text);
  }
  painter->restore();
  if (!detail.decorated) return;

  const std::int64_t borderIndex = nodeBorderIndex(node, inputs_.borderPreview);
  const double strokeWidth = node.fields().strokeWidth;
  if (strokeWidth > 0 && borderIndex >= 0) {
    painter->setPen(QPen(colorForIndex(borderIndex), strokeWidth));
    painter->setBrush(Qt::NoBrush);
    // A pen draws half its width to each side of the path, so moving in by half keeps the border
    // inside the body: a width of 4 on a radius of 12 runs at inset 2 with radius 10.
    const double inset = strokeWidth / 2;
    const QRectF edge = body.adjusted(inset, inset, -inset, -inset);
    const double edgeRadius = std::max(0.0, radius - inset);
    painter->drawRoundedRect(edge, edgeRadius, edgeRadius);
  }
  if (!diamond) paintOutlineDecoration(*painter, body, outlineDecoration(palette_, radius));
}

}  // namespace velmora
