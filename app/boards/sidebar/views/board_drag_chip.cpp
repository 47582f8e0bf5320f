/*
 * Paints a board's icon and name on a raised card with a shadow. The widget is larger than the
 * card by the extent of the shadow; cardRect() places the card inside it, and both the size and
 * the painting start from that rectangle, so they agree as long as the palette and the name do.
 */
#include "app/boards/sidebar/views/board_drag_chip.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {

constexpr int kChipPaddingX = 12;
constexpr int kChipPaddingY = 7;
constexpr int kChipIconSize = 14;
constexpr int kChipIconGap = 8;
constexpr qreal kChipRadius = 7;

QFont chipFont() { return themeFont(FontFace::body, 400, 13); }

}  // namespace

BoardDragChip::BoardDragChip(QString name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {
  // Lets whatever lies beneath show around the card, where only the shadow is painted.
  setAttribute(Qt::WA_TranslucentBackground);
  // The chip takes its size here itself, from the name and the palette at this moment.
  resize(sizeHint());
}

QRect BoardDragChip::cardRect() const {
  const QFontMetrics metrics(chipFont());
  // A name 80 pixels wide gives 14 + 8 + 80 = 102, and with the padding a card 126 wide.
  const int content = kChipIconSize + kChipIconGap + metrics.horizontalAdvance(name_);
  // The taller of icon and text decides: a font height of 17 gives 17 + 14 = 31.
  const int height = std::max(kChipIconSize, metrics.height()) + 2 * kChipPaddingY;
  // The shadows of light presets reach beyond the card: the widget leaves room for them.
  const QMargins extent = shadowExtent(panelShadows(paletteOf(this)));
  return QRect(extent.left(), extent.top(), content + 2 * kChipPaddingX, height);
}

QSize BoardDragChip::sizeHint() const {
  const QMargins extent = shadowExtent(panelShadows(paletteOf(this)));
  return cardRect().size().grownBy(extent);
}

void BoardDragChip::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QRectF card = cardRect();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The shadows come first so that the card's fill covers them.
  paintBoxShadows(painter, card, kChipRadius, panelShadows(palette));
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.raised);
  painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kChipRadius, kChipRadius);
  const qreal iconTop = card.top() + (card.height() - kChipIconSize) / 2;
  drawIcon(painter, QRectF(card.left() + kChipPaddingX, iconTop, kChipIconSize, kChipIconSize), icons::board,
           palette.preset.textSecondary, kChipIconSize);
  painter.setFont(chipFont());
  painter.setPen(palette.preset.text);
  // The text area runs to the card's right edge, but the name is left-aligned and measured in the
  // same font, so the right padding stays free.
  const qreal textLeft = card.left() + kChipPaddingX + kChipIconSize + kChipIconGap;
  painter.drawText(QRectF(textLeft, card.top(), card.right() - textLeft, card.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   name_);
}

}  // namespace velmora
