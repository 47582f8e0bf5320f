#pragma once

#include <QWidget>

#include <vector>

#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/theme/theme_palette.h"

namespace velmora {

// What the pointer carries during a drag of events: a 180 px column with one card per event for
// the first five, then "+ <n> more", all at 55 % opacity.
class EventDragFeedback : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 180;
  static constexpr int kShownCards = 5;

  EventDragFeedback(std::vector<Event> events, std::vector<Category> categories, ThemePalette palette,
                    QWidget* parent = nullptr);

  const std::vector<Event>& events() const { return events_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Event> events_;
  std::vector<Category> categories_;
  ThemePalette palette_;
};

}  // namespace velmora
