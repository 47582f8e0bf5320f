#include "app/weekplan/undo/week_plan_undo_history.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora {
namespace {

EventsSnapshot snapshotOf(const std::vector<Event>& events) {
  return std::make_shared<const std::vector<Event>>(events);
}

// The JSON texts of the events sorted and joined, so that two lists compare regardless of order.
std::string eventsKey(const std::vector<Event>& events) {
  std::vector<std::string> texts;
  texts.reserve(events.size());
  for (const Event& event : events) texts.push_back(eventToJson(event).dump());
  std::sort(texts.begin(), texts.end());
  std::string key;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) key += '|';
    key += texts[i];
  }
  return key;
}

}  // namespace

bool sameEvents(const std::vector<Event>& a, const std::vector<Event>& b) {
  return a.size() == b.size() && eventsKey(a) == eventsKey(b);
}

void WeekPlanUndoHistory::pushEventsSnapshot(const std::vector<Event>& events) {
  WeekPlanUndoStacks next = state();
  next.undo.push_back(snapshotOf(events));
  if (next.undo.size() > kUndoLimit) next.undo.erase(next.undo.begin());
  next.redo.clear();
  setState(std::move(next));
}

void WeekPlanUndoHistory::pushIfEventsChanged(const std::vector<Event>& before,
                                              const std::vector<Event>& after) {
  if (!sameEvents(before, after)) pushEventsSnapshot(before);
}

std::optional<std::vector<Event>> WeekPlanUndoHistory::takeFrom(
    std::vector<EventsSnapshot> WeekPlanUndoStacks::*from,
    std::vector<EventsSnapshot> WeekPlanUndoStacks::*to, const std::vector<Event>& current) {
  if ((state().*from).empty()) return std::nullopt;
  WeekPlanUndoStacks next = state();
  (next.*to).push_back(snapshotOf(current));
  EventsSnapshot restored = std::move((next.*from).back());
  (next.*from).pop_back();
  setState(std::move(next));
  return *restored;
}

std::optional<std::vector<Event>> WeekPlanUndoHistory::takeUndo(const std::vector<Event>& current) {
  return takeFrom(&WeekPlanUndoStacks::undo, &WeekPlanUndoStacks::redo, current);
}

std::optional<std::vector<Event>> WeekPlanUndoHistory::takeRedo(const std::vector<Event>& current) {
  return takeFrom(&WeekPlanUndoStacks::redo, &WeekPlanUndoStacks::undo, current);
}

}  // namespace velmora
