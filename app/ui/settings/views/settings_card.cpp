/*
 * Frames one child widget as a rounded card. The card paints its fill, the layout keeps the child
 * inside the padding, and the Outline draws the border above both. resizeEvent() keeps outline and
 * mask in step with the card's size.
 */
#include "app/ui/settings/views/settings_card.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {
namespace {

constexpr double kRadius = 12;

QPainterPath roundedShape(const QRectF& bounds) {
  QPainterPath path;
  path.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  return path;
}

}  // namespace

// Children paint over their parent, so the border is drawn by a layer above them. The rounded
// corners are cut by the card's mask: what lies behind the card shows there, whatever paints it.
class SettingsCard::Outline : public QWidget {
 public:
  Outline(std::optional<QColor> border, QWidget* parent) : QWidget(parent), border_(border) {
    // The outline covers the whole card, so without this it would take the clicks meant for the
    // child.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedShape(rect());
    // A given border colour stays as it is; without one the theme's is looked up at each paint and
    // follows a theme change.
    painter.setPen(QPen(border_.value_or(paletteOf(this).preset.border), 1));
    painter.drawPath(shape);
  }

 private:
  std::optional<QColor> border_;
};

SettingsCard::SettingsCard(QWidget* child, QMargins padding, std::optional<QColor> borderColor,
                           QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding);
  layout->setSpacing(0);
  layout->addWidget(child);
  // Kept out of the layout, so the padding does not apply to it; resizeEvent() gives it its
  // geometry.
  outline_ = new Outline(borderColor, this);
  outline_->raise();
}

void SettingsCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(roundedShape(rect()), paletteOf(this).preset.raised);
}

void SettingsCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  outline_->setGeometry(rect());
  outline_->raise();
  QPainterPath corners;
  // The mask follows the full bounds, not the half-pixel inset of the painted shape.
  corners.addRoundedRect(QRectF(rect()), kRadius, kRadius);
  setMask(QRegion(corners.toFillPolygon().toPolygon()));
}

}  // namespace velmora
