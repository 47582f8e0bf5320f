#include "app/account/auth/screens/views/data_error_button.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/account/auth/screens/views/auth_error_color.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {

constexpr int kDataErrorButtonHeight = 44;

}  // namespace

DataErrorButton::DataErrorButton(icons::Icon icon, const QString& label, Style style, std::function<void()> action,
                                 QWidget* parent)
    : QAbstractButton(parent), icon_(icon), style_(style) {
  setText(label);
  setFont(themeFont(FontFace::body, style == Style::primary ? 700 : 500, 12.5));
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(kDataErrorButtonHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

QSize DataErrorButton::sizeHint() const {
  return {QFontMetrics(font()).horizontalAdvance(text()) + 60, kDataErrorButtonHeight};
}

void DataErrorButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.5);
  QColor ink = palette.preset.text;
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (style_ == Style::primary) {
    const QColor accent = resolveAccentColor(palette);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? accent.darker(110) : accent);
    ink = Qt::white;
  } else {
    painter.setPen(QPen(palette.preset.border, 1));
    painter.setBrush(isDown() ? palette.preset.raisedStrong : palette.preset.surface);
    if (style_ == Style::danger) ink = authErrorColor();
  }
  painter.drawRoundedRect(box, 8, 8);

  const QFontMetrics metrics(font());
  const qreal iconSize = 15;
  const qreal gap = 8;
  const qreal contentWidth = iconSize + gap + metrics.horizontalAdvance(text());
  const qreal left = (width() - contentWidth) / 2;
  drawIcon(painter, QRectF(left, 0, iconSize, height()), icon_, ink, iconSize);
  painter.setPen(ink);
  painter.setFont(font());
  painter.drawText(QRectF(left + iconSize + gap, 0, width() - left - iconSize - gap, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace velmora
