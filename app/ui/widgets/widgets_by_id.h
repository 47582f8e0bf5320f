#pragma once

#include <QPointer>
#include <QWidget>

namespace velmora {

// For views that keep one widget per record across rebuilds, in a map from the record's id to a
// QPointer: drops every entry whose widget is gone or that `keep(id, widget)` declines. Each
// dropped entry is first told to `dropped(id, widget)` (the widget may be null), and its widget
// is hidden at once but deleted later, since it may be telling its view about itself from inside
// its own event.
template <typename WidgetsById, typename Keep, typename Dropped>
void keepWidgetsById(WidgetsById& widgets, Keep&& keep, Dropped&& dropped) {
  for (auto it = widgets.begin(); it != widgets.end();) {
    auto* widget = it->second.data();
    if (widget && keep(it->first, *widget)) {
      ++it;
      continue;
    }
    dropped(it->first, widget);
    if (widget) {
      widget->hide();
      widget->deleteLater();
    }
    it = widgets.erase(it);
  }
}

template <typename WidgetsById, typename Keep>
void keepWidgetsById(WidgetsById& widgets, Keep&& keep) {
  keepWidgetsById(widgets, keep, [](const auto&, auto*) {});
}

}  // namespace velmora
