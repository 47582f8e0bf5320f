#include "app/update/views/update_card.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"

namespace velmora {

UpdateCard::UpdateCard(QWidget* parent) : QWidget(parent), content_(new QVBoxLayout(this)) {
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_TranslucentBackground);
  content_->setContentsMargins(16, 14, 16, 14);
  content_->setSpacing(10);
  if (!paletteOf(this).preset.isDark) {
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);
  }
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
