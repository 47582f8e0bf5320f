/*
 * Frames a content widget in a rounded box made of three layers: the surface painted by the box,
 * the content clipped by a mask, and an edge widget on top. The mask follows the content's resize
 * events and the edge follows the box's own, so both track the layout without calls from outside.
 */
#include "app/account/settings/window/views/settings_window_box.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"

namespace velmora {
namespace {
// A pen 1 px wide is centred on its path, so the half-pixel inset makes it fill whole pixels: for
// a width of 100 the path runs from 0.5 to 99.5.
QRectF windowBoxOutline(const QRect& bounds) { return QRectF(bounds).adjusted(0.5, 0.5, -0.5, -0.5); }
}  // namespace

// Drawn over the content, so the antialiased border covers the clipped corners' steps.
class SettingsWindowBox::Edge : public QWidget {
 public:
  explicit Edge(QWidget* parent) : QWidget(parent) {
    // The edge covers the entire box and would otherwise take the clicks meant for the content.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.preset.borderStrong, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(windowBoxOutline(rect()), kRadius, kRadius);
    paintOutlineDecoration(painter, QRectF(rect()), outlineDecoration(palette, kRadius));
  }
};

SettingsWindowBox::SettingsWindowBox(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
  auto* layout = new QVBoxLayout(this);
  // Leaves one pixel all round for the border.
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(content);
  edge_ = new Edge(this);
  content->installEventFilter(this);
}

bool SettingsWindowBox::eventFilter(QObject* watched, QEvent* event) {
  // The content's own children paint over it, so the rounded clip is a mask on the content.
  if (watched == content_ && event->type() == QEvent::Resize) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(content_->rect()), kRadius - 1, kRadius - 1);
    // The radius is one less than the box's, matching the one-pixel inset. A region holds whole
    // pixels, hence the stepped corners that the edge covers.
    content_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
  }
  return QWidget::eventFilter(watched, event);
}

void SettingsWindowBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(paletteOf(this).preset.surface);
  painter.drawRoundedRect(windowBoxOutline(rect()), kRadius, kRadius);
}

void SettingsWindowBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The edge is not in the layout, so it is sized by hand here and raised to stay above the
  // content.
  edge_->setGeometry(rect());
  edge_->raise();
}

}  // namespace velmora
