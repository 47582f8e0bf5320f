/*
 * Both constructors build their widget tree once, and Qt's layouts do the sizing from then on. The
 * rail is the exception: it is a child of body_ but belongs to no layout, so its size and position
 * are set by hand. Nothing here holds state beyond the two child pointers, and the only painting
 * done here is the page colour behind the children.
 */
#include "app/ui/widgets/startup_skeleton.h"

#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/decorated_box.h"
#include "app/ui/widgets/skeleton_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr qreal kFull = SkeletonBox::kFullWidth;
constexpr int kTopBarHeight = 52;
constexpr QPoint kRailOffset{12, 12};
constexpr int kRailWidth = 56;

}  // namespace

BoardColumnSkeleton::BoardColumnSkeleton(QWidget* parent) : QWidget(parent) {
  // With the 12 px margins inside the box, the cards get at most 280 - 24 = 256 px.
  setMaximumWidth(280);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* box = new DecoratedBox({&ThemePreset::panel, 10});
  outer->addWidget(box);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(0);
  column->addWidget(new SkeletonBox(100, 14, 6), 0, Qt::AlignLeft);
  column->addSpacing(16);
  column->addWidget(new SkeletonBox(kFull, 54, 8));
  column->addSpacing(8);
  column->addWidget(new SkeletonBox(kFull, 72, 8));
  column->addSpacing(8);
  column->addWidget(new SkeletonBox(kFull, 54, 8));
  // Takes the leftover height, so the heading and cards stay together at the top of a tall column.
  column->addStretch();
}

StartupSkeleton::StartupSkeleton(QWidget* parent) : QWidget(parent) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* topBar = new DecoratedBox({&ThemePreset::surface, 0, true});
  topBar->setFixedHeight(kTopBarHeight);
  auto* topRow = new QHBoxLayout(topBar);
  topRow->setContentsMargins(16, 0, 16, 0);
  topRow->addWidget(new SkeletonBox(96, 16, 6), 0, Qt::AlignVCenter);
  // The two equal stretches even out the gaps, not the position: the left bar is 20 px wider than
  // the right one, so the middle bar sits about 10 px right of the true centre.
  topRow->addStretch();
  topRow->addWidget(new SkeletonBox(120, 16, 6), 0, Qt::AlignVCenter);
  topRow->addStretch();
  topRow->addWidget(new SkeletonBox(76, 22, 7), 0, Qt::AlignVCenter);
  page->addWidget(topBar);

  // The rest: the columns, with the rail floating over their left edge.
  body_ = new QWidget;
  page->addWidget(body_, 1);
  auto* columns = new QHBoxLayout(body_);
  // The left margin keeps the first column clear of the rail, which ends at 12 + 56 = 68 px and so
  // leaves a 12 px gap.
  columns->setContentsMargins(80, 24, 32, 32);
  columns->setSpacing(16);
  for (int i = 0; i < 3; ++i) columns->addWidget(new BoardColumnSkeleton, 1);
  columns->addStretch(0);  // takes the space once every column has reached its largest width

  rail_ = new DecoratedBox({&ThemePreset::surface, 14, false, true}, body_);
  auto* rail = new QVBoxLayout(rail_);
  rail->setContentsMargins(8, 8, 8, 8);
  rail->setSpacing(0);
  // One gap after each box but the last; the i < 3 test below also keeps the index inside this
  // array.
  const int gaps[] = {4, 4, 13};
  for (int i = 0; i < 4; ++i) {
    rail->addWidget(new SkeletonBox(40, 40, 10));
    if (i < 3) rail->addSpacing(gaps[i]);
  }
  // The widget has to be larger than the visible panel to hold its shadow. The width grows by both
  // side margins and the move takes the left and top ones off again, so the panel itself lands on
  // kRailOffset: a 10 px left margin would put the widget at x = 2 and the panel at x = 12.
  const QMargins shadow = rail_->shadowMargins();
  rail_->setFixedWidth(kRailWidth + shadow.left() + shadow.right());
  // Read only after all four boxes are in the layout, since the hint is computed from them.
  rail_->setFixedHeight(rail_->sizeHint().height());
  rail_->move(kRailOffset - QPoint(shadow.left(), shadow.top()));
  rail_->raise();
}

void StartupSkeleton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), paletteOf(this).preset.page);
}

void StartupSkeleton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  rail_->raise();
}

}  // namespace velmora
