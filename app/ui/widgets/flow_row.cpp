/*
 * Lays widgets out left to right and wraps them into lines, like words in a paragraph. One routine
 * does both measuring and placing, so the height reported to the parent layout always matches the
 * real arrangement. Adding an item or resizing the row places the items again.
 */
#include "app/ui/widgets/flow_row.h"

#include <algorithm>

namespace velmora {
namespace {
// The hint is raised to the minimum size first and then capped by the maximum, so the maximum wins
// in a conflict.
QSize flowItemSize(const QWidget* item) {
  return item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
}
}  // namespace

FlowRow::FlowRow(int gap, QWidget* parent) : QWidget(parent), gap_(gap) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void FlowRow::addItem(QWidget* item) {
  item->setParent(this);
  items_.append(item);
  // Changing the parent hides a widget, so it has to be shown again.
  item->show();
  updateGeometry();
  // A resize event comes only if the row's size changes, so the new item is placed here directly.
  place(width(), true);
}

void FlowRow::clearItems() {
  // An item may be clearing the row from its own click handler, so it goes once that returns.
  for (QWidget* item : items_) {
    item->hide();
    item->deleteLater();
  }
  items_.clear();
  updateGeometry();
}

QSize FlowRow::sizeHint() const {
  int width = 0, height = 0;
  for (const QWidget* item : items_) {
    width += flowItemSize(item).width() + (width > 0 ? gap_ : 0);
    height = std::max(height, flowItemSize(item).height());
  }
  return {width, height};
}

// The row can narrow down to its widest item, with the height its lines need at that width.
QSize FlowRow::minimumSizeHint() const {
  int width = 0;
  for (const QWidget* item : items_) width = std::max(width, flowItemSize(item).width());
  return {width, heightForWidth(width)};
}

int FlowRow::heightForWidth(int width) const { return place(width, false); }

void FlowRow::resizeEvent(QResizeEvent*) { place(width(), true); }

int FlowRow::place(int width, bool apply) const {
  // Items of one line share its height and sit centred in it.
  int y = 0;
  for (qsizetype first = 0; first < items_.size();) {
    qsizetype end = first;
    int lineWidth = 0, lineHeight = 0;
    for (; end < items_.size(); ++end) {
      const QSize size = flowItemSize(items_[end]);
      // The first item of a line is always accepted, so one wider than the row gets its own line
      // and the loop moves on. With width 100, gap 8 and three items 40 wide, two take 88 and the
      // third would need 136, so it wraps.
      if (end > first && lineWidth + gap_ + size.width() > width) break;
      lineWidth += (end > first ? gap_ : 0) + size.width();
      lineHeight = std::max(lineHeight, size.height());
    }
    if (apply) {
      int x = 0;
      for (qsizetype i = first; i < end; ++i) {
        const QSize size = flowItemSize(items_[i]);
        items_[i]->setGeometry(x, y + (lineHeight - size.height()) / 2, size.width(), size.height());
        x += size.width() + gap_;
      }
    }
    y += lineHeight + (end < items_.size() ? gap_ : 0);
    first = end;
  }
  return y;
}

}  // namespace velmora
