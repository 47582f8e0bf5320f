#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/records/date_time.h"
#include "app/data/records/event.h"
#include "app/data/records/task.h"
#include "app/ui/drag/drop_target.h"
#include "app/ui/widgets/animated_value.h"
#include "app/model/weekplan/calendar/calendar_date.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

class AddButton;
class DayColumnHeader;
class PeerDots;
class DeadlineCard;
class DropGap;
class EventTile;

// What the week grid hands each column.
struct DayColumnInputs {
  CalendarDate day;
  std::vector<Event> events;        // in day order
  std::vector<Task> deadlineTasks;  // open tasks due that day
  bool isToday = false;
  DateTime now;
};

// One day of the week grid: the header, the tasks due that day, then the day's events. It takes
// dropped event tiles: while they hover over it a gap opens where they would land, and the drop
// moves them to the day and into its manual order. A click on its free space clears the
// selection; a double-click adds an event on the day.
class DayColumn : public QWidget, public DropTarget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> add;
    std::function<void(bool entered)> hover;
  };

  DayColumn(StateContainer& container, DayColumnInputs inputs, Callbacks callbacks, QWidget* parent = nullptr);
  ~DayColumn() override;

  void setInputs(DayColumnInputs inputs);
  const DayColumnInputs& inputs() const { return inputs_; }

  bool isDragOver() const { return dragOver_; }
  std::optional<int> dropIndex() const { return dropIndex_; }
  // The gap's place among the shown tiles while a drag is over the column.
  std::optional<int> gapIndex() const { return gapIndex_; }
  QStringList gapTitles() const { return gapTitles_; }

  EventTile* tileOf(const std::string& eventId) const;
  std::vector<EventTile*> shownTiles() const;
  std::vector<DeadlineCard*> deadlineCards() const;
  AddButton* addButton() const;
  DayColumnHeader* header() const { return header_; }
  PeerDots* peerDots() const { return peerDots_; }
  QWidget* contentArea() const { return content_; }

  bool acceptsDrag(const DragPayload& payload) const override;
  void dragMoved(const DragPayload& payload, const DragPosition& position) override;
  void dragLeft(const DragPayload& payload) override;
  void dropped(const DragPayload& payload, const DragPosition& position) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void placeContent();
  std::set<std::string> dragSet() const;
  QColor borderColor() const;
  void placeHint();

  StateContainer* container_;
  DayColumnInputs inputs_;
  Callbacks callbacks_;
  bool hovered_ = false;
  bool dragOver_ = false;
  std::optional<int> dropIndex_;
  std::optional<Event> candidate_;
  std::optional<int> gapIndex_;
  QStringList gapTitles_;

  DayColumnHeader* header_;
  PeerDots* peerDots_;
  QScrollArea* scroll_;
  QWidget* content_;
  QVBoxLayout* contentLayout_;
  QWidget* separator_;
  QLabel* hint_;
  std::map<std::string, QPointer<EventTile>> tiles_;
  std::map<std::string, DropGap*> gaps_;
  DropGap* endGap_;
  std::vector<QPointer<DeadlineCard>> cards_;
  AnimatedValue<QColor> border_;
  std::vector<Subscription> watches_;
};

}  // namespace velmora
