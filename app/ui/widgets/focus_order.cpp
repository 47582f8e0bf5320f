/*
 * Works out the tab order from the widget tree each time the focus has to move, so rebuilt rows
 * need no bookkeeping. A recursive walk lists the stops of a scope; Tab handling steps through
 * that list and wraps at its ends, while one event filter on the application steps through it for
 * arrow keys and halts there. A container joins the arrow handling through a dynamic property,
 * which the filter looks up from the focused widget outwards.
 */
#include "app/ui/widgets/focus_order.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace velmora {

namespace {

constexpr char kArrowGroupProperty[] = "velmoraArrowGroup";

// A widget with a focus proxy is no stop of its own, or Tab would halt twice at one place.
bool isTabStop(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) && widget->focusProxy() == nullptr && widget->isEnabled();
}

void collectLayoutWidgets(QLayout* layout, std::vector<QWidget*>& out) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* widget = item->widget()) {
      out.push_back(widget);
    } else if (QLayout* inner = item->layout()) {
      collectLayoutWidgets(inner, out);
    }
  }
}

// The direct child widgets of `parent` in screen order.
std::vector<QWidget*> childrenInScreenOrder(QWidget* parent) {
  std::vector<QWidget*> laidOut;
  if (QLayout* layout = parent->layout()) collectLayoutWidgets(layout, laidOut);
  std::vector<QWidget*> others;
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow()) continue;
    if (std::find(laidOut.begin(), laidOut.end(), widget) == laidOut.end()) others.push_back(widget);
  }
  // An unset rank reads as 0 and equal ranks keep their child order: ranks 2, unset, 1 give unset,
  // 1, 2.
  std::stable_sort(others.begin(), others.end(), [](QWidget* a, QWidget* b) {
    return a->property(kTabRank).toInt() < b->property(kTabRank).toInt();
  });
  std::vector<QWidget*> ordered;
  for (QWidget* widget : laidOut) {
    if (widget->parentWidget() == parent) ordered.push_back(widget);
  }
  ordered.insert(ordered.end(), others.begin(), others.end());
  return ordered;
}

// A stop comes before the stops inside it, and a hidden or disabled child drops out with its whole
// subtree.
void collectTabStops(QWidget* widget, std::vector<QWidget*>& out) {
  for (QWidget* child : childrenInScreenOrder(widget)) {
    if (!child->isVisible() || !child->isEnabled()) continue;
    if (isTabStop(child)) out.push_back(child);
    collectTabStops(child, out);
  }
}

QWidget* stopOf(QWidget* focused) {
  QWidget* stop = focused;
  // A widget whose focus is proxied to a child stands for that child in the order.
  while (stop && stop->focusProxy()) stop = stop->focusProxy();
  return stop;
}

void focusAndShow(QWidget* target, bool forward) {
  target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  for (QWidget* up = target->parentWidget(); up; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(target);
  }
}

bool keepsItsArrows(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QComboBox*>(widget);
}

// One filter for every group: the rows of a group come and go, the container stays.
class ArrowKeyGroups : public QObject {
 public:
  ArrowKeyGroups() : QObject(qApp) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* focused = static_cast<QWidget*>(watched);
    // An unhandled key press travels on to the parents and passes this filter again; it counts
    // only at the focused widget.
    if (focused != QApplication::focusWidget() || keepsItsArrows(focused)) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows on the number pad carry the keypad modifier and still count; with Shift or Ctrl the
    // key is left to the widget.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // The nearest marked ancestor wins, so a group inside another keeps its own orientation.
    QWidget* group = focused->parentWidget();
    while (group && !group->property(kArrowGroupProperty).isValid()) group = group->parentWidget();
    if (!group) return false;
    const auto orientation = static_cast<Qt::Orientation>(group->property(kArrowGroupProperty).toInt());
    int step = 0;
    if (key->key() == (orientation == Qt::Vertical ? Qt::Key_Up : Qt::Key_Left)) step = -1;
    if (key->key() == (orientation == Qt::Vertical ? Qt::Key_Down : Qt::Key_Right)) step = 1;
    if (step == 0) return false;
    const std::vector<QWidget*> stops = tabStopsInScreenOrder(group);
    const auto at = std::find(stops.begin(), stops.end(), focused);
    if (at == stops.end()) return false;
    const auto index = (at - stops.begin()) + step;
    // At the last of three stops, 2 + 1 = 3 is out of range: the focus stays, yet the key is used
    // up.
    if (index >= 0 && index < static_cast<std::ptrdiff_t>(stops.size())) focusAndShow(stops[index], step > 0);
    return true;
  }
};

}  // namespace

std::vector<QWidget*> tabStopsInScreenOrder(QWidget* scope) {
  std::vector<QWidget*> stops;
  if (scope) collectTabStops(scope, stops);
  return stops;
}

bool moveFocusInScreenOrder(QWidget* scope, bool forward) {
  const std::vector<QWidget*> stops = tabStopsInScreenOrder(scope);
  if (stops.empty()) return false;
  QWidget* current = stopOf(QApplication::focusWidget());
  auto at = std::find(stops.begin(), stops.end(), current);
  QWidget* target = nullptr;
  // Focus outside the scope, or none, enters at the first stop going forward and at the last going
  // back.
  if (at == stops.end()) {
    target = forward ? stops.front() : stops.back();
  } else if (forward) {
    target = (at + 1 == stops.end()) ? stops.front() : *(at + 1);
  } else {
    target = (at == stops.begin()) ? stops.back() : *(at - 1);
  }
  focusAndShow(target, forward);
  return true;
}

void setArrowKeyGroup(QWidget* container, Qt::Orientation orientation) {
  static QPointer<ArrowKeyGroups> groups;
  // The filter belongs to the application, so the pointer clears with it and a later call can make
  // another.
  if (!groups && qApp) groups = new ArrowKeyGroups;
  container->setProperty(kArrowGroupProperty, static_cast<int>(orientation));
}

}  // namespace velmora
