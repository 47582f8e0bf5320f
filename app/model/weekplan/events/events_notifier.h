#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/notifier.h"
#include "app/core/undo/change_journal.h"
#include "app/data/records/event.h"
#include "app/data/repositories/box_listing.h"
#include "app/model/weekplan/calendar/calendar_date.h"

namespace velmora {

class EventRepository;
class StateContainer;

// The events of the current space, as the box "events" holds them. Every change writes
// through the repository and ends with the list equal to the box: the entries written since the
// list was read are brought in where they are (a change notice naming their ids, see
// Notifier::changedIdsSince), or, when that cannot be trusted, the box is read in full.
// Every change returns at once for a viewer, paste and restore too: a viewer's write would be
// pushed to the team's server and refused there.
class EventsNotifier : public Notifier<std::vector<Event>> {
 public:
  // Gives the day a pasted copy goes to; none keeps the source's own day.
  using TargetDay = std::function<std::optional<CalendarDate>(const Event& source)>;

  EventsNotifier(const EventRepository& repository, StateContainer& container)
      : repository_(repository), container_(container) {}

  // Reads every event again.
  void reloadEvents();
  // Brings in the events written since the list was read, or reads every event when it cannot.
  void refreshEvents();

  // Stores a new event built from the given one (its id, tags, sortOrder and spaceId are not
  // taken) in the current space.
  void createEvent(const Event& event);
  void saveEditedEvent(const Event& event);
  void deleteEvent(const std::string& id);

  // Takes an undo or redo step back with the writes the week plan history gave: each event
  // becomes its `after` (none deletes it); events already as they are to become are not
  // written. One reload at the end.
  void restoreEvents(const std::vector<RecordChange<Event>>& writes);

  // Stores unpinned copies of the sources under new ids in the current space, each at its
  // source's time of day on its target day, after that day's events; gives the new ids (none
  // for a viewer).
  std::vector<std::string> pasteEvents(const std::vector<Event>& sources,
                                       const TargetDay& targetDay = nullptr);

  // Moves the events to the day; the untimed ones among them are put into that day's manual
  // order at the drop index.
  void moveEventsToDay(const std::vector<std::string>& ids, CalendarDate day, int dropIndex);
  void moveEventToDay(const std::string& id, CalendarDate day);
  void togglePin(const std::string& id);

  std::vector<Event> eventsForDay(CalendarDate day) const;

  // Where this holder's event writes are noted while an undo step is recorded.
  const std::shared_ptr<ChangeJournal<Event>>& journal() const { return journal_; }

 private:
  // Every write of an event goes through these, so that an undo step learns what it wrote.
  void storeEvent(const Event& event) const;
  void removeEvent(const std::string& id) const;
  bool mayEdit() const;
  std::optional<Event> findEvent(const std::string& id) const;

  const EventRepository& repository_;
  StateContainer& container_;
  BoxListing<Event> listing_;
  std::shared_ptr<ChangeJournal<Event>> journal_ = std::make_shared<ChangeJournal<Event>>();
};

}  // namespace velmora
