/*
 * Keeps one space's records in memory beside a log of its changes, so that a test can act as the
 * server's data. The test's own changes and a client's pushes both go through the private
 * record(Change), which updates records_ and appends to log_ under a version its caller has
 * already raised. Reads of current data use records_, while batchSince works from the log alone.
 * onChange runs after the state is complete, so a callback can read it.
 */
#include "tests/fakes/fake_remote_space.h"

#include <algorithm>
#include <map>

namespace velmora::testing {

namespace {

using SpaceJson = nlohmann::ordered_json;

// Scans for the entity's list and appends an empty one if there is none, which keeps entities in
// the order of first use. The reference points into the vector, so it must not be held while
// another entity is added.
template <class Items>
auto& entityItems(std::vector<std::pair<std::string, Items>>& lists, const std::string& entity) {
  for (auto& [name, items] : lists) {
    if (name == entity) return items;
  }
  return lists.emplace_back(entity, Items{}).second;
}

}  // namespace

void FakeRemoteSpace::record(Change change) {
  auto& records = entityItems(records_, change.entity);
  const auto found = std::find_if(records.begin(), records.end(), [&](const auto& entry) { return entry.first == change.id; });
  if (change.record) {
    if (found != records.end()) {
      found->second = *change.record;
    } else {
      records.emplace_back(change.id, *change.record);
    }
  } else if (found != records.end()) {
    records.erase(found);
  }
  // The move comes last because the steps above still read the change. Deleting an unknown id
  // alters no record but is logged all the same.
  log_.push_back(std::move(change));
}

void FakeRemoteSpace::upsert(const std::string& entity, Json record) {
  // The id has to be read before the record is moved into the change.
  const std::string id = record.value("id", "");
  this->record({++version_, entity, id, std::move(record)});
  if (onChange) onChange();
}

void FakeRemoteSpace::remove(const std::string& entity, const std::string& id) {
  record({++version_, entity, id, std::nullopt});
  if (onChange) onChange();
}

std::optional<SpaceJson> FakeRemoteSpace::record(const std::string& entity, const std::string& id) const {
  for (const auto& [name, records] : records_) {
    if (name != entity) continue;
    for (const auto& [recordId, record] : records) {
      if (recordId == id) return record;
    }
  }
  return std::nullopt;
}

std::vector<std::string> FakeRemoteSpace::ids(const std::string& entity) const {
  std::vector<std::string> found;
  for (const auto& [name, records] : records_) {
    if (name != entity) continue;
    for (const auto& entry : records) found.push_back(entry.first);
  }
  return found;
}

int FakeRemoteSpace::acceptPush(const Json& body) {
  pushes_.push_back(body);
  const int number = static_cast<int>(pushes_.size());
  const std::int64_t version = ++version_;
  if (const auto upserts = body.find("upserts"); upserts != body.end() && upserts->is_object()) {
    for (const auto& [entity, records] : upserts->items()) {
      for (const Json& one : records) record({version, entity, one.value("id", ""), one, number});
    }
  }
  if (const auto deletes = body.find("deletes"); deletes != body.end() && deletes->is_object()) {
    for (const auto& [entity, ids] : deletes->items()) {
      for (const Json& id : ids) record({version, entity, id.get<std::string>(), std::nullopt, number});
    }
  }
  if (onChange) onChange();
  return number;
}

SpaceJson FakeRemoteSpace::batchSince(std::int64_t since, int leaveOut) const {
  // The last change of each record since the version, in the order of those last changes.
  std::map<std::pair<std::string, std::string>, std::size_t> last;
  for (std::size_t i = 0; i < log_.size(); ++i) {
    // Later log entries overwrite earlier ones for the same record: changes at indexes 2 and 5
    // leave 5.
    if (log_[i].version > since) last[{log_[i].entity, log_[i].id}] = i;
  }
  std::vector<std::size_t> order;
  for (const auto& entry : last) order.push_back(entry.second);
  std::sort(order.begin(), order.end());

  std::vector<std::pair<std::string, std::vector<SpaceJson>>> upserts;
  std::vector<std::pair<std::string, std::vector<SpaceJson>>> deletes;
  for (const std::size_t i : order) {
    const Change& change = log_[i];
    // The last change was picked before this filter, so a record whose last change came from the
    // left-out push is absent from the batch altogether.
    if (leaveOut != 0 && change.pushNumber == leaveOut) continue;
    if (change.record) {
      entityItems(upserts, change.entity).push_back(*change.record);
    } else {
      entityItems(deletes, change.entity).push_back(change.id);
    }
  }
  SpaceJson changes = SpaceJson::object();
  for (auto& [entity, records] : upserts) changes[entity + ".upserts"] = std::move(records);
  for (auto& [entity, ids] : deletes) changes[entity + ".deletes"] = std::move(ids);
  return {{"changes", std::move(changes)}, {"version", version_}};
}

}  // namespace velmora::testing
