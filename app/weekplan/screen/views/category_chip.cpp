/*
 * Draws a category as a chip and passes what the user does with it to the callbacks in Actions,
 * any of which may be empty. The chip never changes its own category or selection: a click, a new
 * colour or a removal is only reported, and the owner has to build a new chip to show the result.
 * Size, painting and hit testing work from the same constants, so they must change together.
 */
#include "app/weekplan/screen/views/category_chip.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/theme/color_rules.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/color_button.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

namespace {
constexpr int kChipPaddingX = 10;
constexpr int kChipHeight = 32;
constexpr int kChipSwatch = 14;
constexpr int kChipGap = 8;
constexpr int kChipCloseGap = 6;
constexpr int kChipClose = 14;

// sizeHint measures with this font and paintEvent draws with it. The selected weight is wider, so
// using different fonts would let the name run into the close icon.
QFont chipNameFont(bool selected) { return themeFont(FontFace::body, selected ? 600 : 400, 12); }
}  // namespace

CategoryChip::CategoryChip(StateContainer& container, Category category, bool selected, Actions actions,
                           QWidget* parent)
    : HoverAwareWidget(parent), category_(std::move(category)), selected_(selected), actions_(std::move(actions)) {
  // Tab reaches the chip and Space or Enter picks its category, as a click on it does.
  activateByKeys(this, [this] {
    if (actions_.select) actions_.select();
  });
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  colorButton_ = new ColorButton(container, category_.colorIndex(), std::nullopt, kChipSwatch, this);
  // Placed by hand, as the chip has no layout: (32 - 14) / 2 puts the swatch 9 px from the top.
  colorButton_->move(kChipPaddingX, (kChipHeight - kChipSwatch) / 2);
  connect(colorButton_, &ColorButton::selected, this, [this](std::int64_t value) {
    if (actions_.recolor) actions_.recolor(value);
  });
}

QSize CategoryChip::sizeHint() const {
  const int name = QFontMetrics(chipNameFont(selected_)).horizontalAdvance(QString::fromStdString(category_.name()));
  // Room for the close icon is kept always, so a chip does not grow under the pointer.
  return {kChipPaddingX + kChipSwatch + kChipGap + name + kChipCloseGap + kChipClose + kChipPaddingX, kChipHeight};
}

QRect CategoryChip::closeIconRect() const {
  return {width() - kChipPaddingX - kChipClose, (kChipHeight - kChipClose) / 2, kChipClose, kChipClose};
}

void CategoryChip::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor color = colorForIndex(category_.colorIndex());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal border = selected_ ? 2 : 1;
  QPainterPath path;
  // The pen is centred on the path, so the inset is half the border: 1 px when selected, 0.5 px
  // otherwise. The whole line then falls inside the widget.
  path.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 8, 8);
  if (selected_) {
    QColor tint = color;
    tint.setAlphaF(0.2);
    painter.fillPath(path, tint);
  } else if (isHovered()) {
    painter.fillPath(path, palette.preset.raisedStrong);
  }
  painter.setPen(QPen(selected_ ? color : palette.preset.border, border));
  painter.drawPath(path);
  painter.setFont(chipNameFont(selected_));
  painter.setPen(selected_ ? color : palette.preset.text);
  const int left = kChipPaddingX + kChipSwatch + kChipGap;
  painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(category_.name()));
  if (isHovered()) drawIcon(painter, closeIconRect(), icons::close, palette.preset.textMuted, kChipClose);
}

void CategoryChip::hoverChanged() {
  if (actions_.hover) actions_.hover(isHovered());
  update();
}

void CategoryChip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // The target is 3 px larger than the icon on each side, 20 by 20 px. It counts only while the
  // icon is shown; otherwise a click there selects the chip.
  if (isHovered() && closeIconRect().adjusted(-3, -3, 3, 3).contains(event->position().toPoint())) {
    if (actions_.remove) actions_.remove();
  } else if (actions_.select) {
    actions_.select();
  }
}

}  // namespace velmora
