/*
 * Draws a rounded card of fixed width whose content callers add through its layout. The shadow is
 * chosen once in the constructor, while paintEvent reads the colours anew at each paint.
 */
#include "app/update/views/update_card.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"

namespace velmora {

// The widget owns its graphics effect, and setting another one deletes the one before, so repeated
// calls do not pile up shadows.
void setLightPaletteShadow(QWidget& widget, const ThemePalette& palette, qreal blurRadius, qreal offsetY, int alpha) {
  if (palette.preset.isDark) {
    widget.setGraphicsEffect(nullptr);
    return;
  }
  auto* shadow = new QGraphicsDropShadowEffect(&widget);
  shadow->setBlurRadius(blurRadius);
  shadow->setOffset(0, offsetY);
  shadow->setColor(QColor(0, 0, 0, alpha));
  widget.setGraphicsEffect(shadow);
}

UpdateCard::UpdateCard(QWidget* parent) : QWidget(parent), content_(new QVBoxLayout(this)) {
  setFixedWidth(kWidth);
  // Keeps the corners outside the rounded outline see-through instead of filling them with a
  // window background.
  setAttribute(Qt::WA_TranslucentBackground);
  content_->setContentsMargins(16, 14, 16, 14);
  content_->setSpacing(10);
  setLightPaletteShadow(*this, paletteOf(this));
}

void UpdateCard::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.card);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace velmora
