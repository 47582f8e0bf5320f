/*
 * Draws a fixed-size pill holding a label's name and a close icon, and turns a left-button release
 * over the icon into removeClicked. Painting, the hand cursor and the click test all take their
 * area from removeIconRect(), so moving the icon there moves its active area too.
 */
#include "app/boards/detail/views/task_label_chip.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/boards/detail/views/detail_look.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

namespace {
constexpr int kLabelChipIconSize = 12;
constexpr int kLabelChipGap = 6;
constexpr int kLabelChipPaddingX = 10;
constexpr int kLabelChipHeight = 24;
constexpr qreal kLabelChipRadius = 10;
}  // namespace

TaskLabelChip::TaskLabelChip(const QString& name, QColor color, QWidget* parent)
    : QWidget(parent), name_(name), color_(color) {
  setFont(bodyFont(12, 500));
  // Without tracking, Qt reports moves only while a button is held, and the cursor would not
  // change on hover.
  setMouseTracking(true);
  setAccessibleName(name);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor TaskLabelChip::contentColor() const { return contrastTextColor(color_); }

QSize TaskLabelChip::sizeHint() const {
  // A name 50 pixels wide gives 20 + 50 + 6 + 12 = 88 by 24.
  return {kLabelChipPaddingX * 2 + QFontMetrics(font()).horizontalAdvance(name_) + kLabelChipGap + kLabelChipIconSize, kLabelChipHeight};
}

QRect TaskLabelChip::removeIconRect() const {
  // Measured from the right edge: at 88 by 24 the icon starts at x 66, y 6, one gap after a 50
  // pixel name that ends at 60.
  return {width() - kLabelChipPaddingX - kLabelChipIconSize, (height() - kLabelChipIconSize) / 2, kLabelChipIconSize, kLabelChipIconSize};
}

void TaskLabelChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  painter.drawRoundedRect(rect(), kLabelChipRadius, kLabelChipRadius);
  painter.setPen(contentColor());
  painter.setFont(font());
  painter.drawText(QRect(kLabelChipPaddingX, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, name_);
  drawIcon(painter, removeIconRect(), icons::close, contentColor(), kLabelChipIconSize);
}

void TaskLabelChip::mouseMoveEvent(QMouseEvent* event) {
  if (removeIconRect().contains(event->position().toPoint())) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
}

void TaskLabelChip::mouseReleaseEvent(QMouseEvent* event) {
  // The place where the button goes up decides, so dragging off the icon before letting go removes
  // nothing.
  if (event->button() == Qt::LeftButton && removeIconRect().contains(event->position().toPoint())) {
    emit removeClicked();
  }
}

}  // namespace velmora
