/*
 * Builds a static placeholder of a board from nested layouts, all of it in the constructor.
 */
#include "app/ui/widgets/board_area_skeleton.h"

#include "app/ui/widgets/decorated_box.h"
#include "app/ui/widgets/skeleton_box.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace velmora {

BoardAreaSkeleton::BoardAreaSkeleton(qreal leftInset, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(static_cast<int>(std::lround(leftInset)), 24, 32, 32);
  row->setSpacing(12);
  row->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  for (int cards : {3, 2, 2}) {
    auto* column = new DecoratedBox({&ThemePreset::panel, 10});
    column->setFixedWidth(300);
    auto* content = new QVBoxLayout(column);
    content->setContentsMargins(12, 12, 12, 12);
    content->setSpacing(0);
    content->addWidget(new SkeletonBox(90, 12, 6), 0, Qt::AlignLeft);
    content->addSpacing(14);
    // Each placeholder takes 56 px plus 8 px of space, so three add 192 px and two add 128 px.
    for (int i = 0; i < cards; ++i) {
      content->addWidget(new SkeletonBox(SkeletonBox::kFullWidth, 56, 8));
      content->addSpacing(8);
    }
    // Top alignment lets the shorter columns end higher instead of being stretched to the first
    // one's height.
    row->addWidget(column, 0, Qt::AlignTop);
  }
}

}  // namespace velmora
