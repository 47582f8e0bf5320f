/*
 * Turns a server's JSON answer into a ChangeBatch, or throws ChangeBatchError when its shape is
 * wrong. Keys under "changes" are split into entity and kind, and their values are moved into one
 * list per entity. The batch is returned only after the whole answer has passed, so a caller never
 * gets half of one.
 */
#include "app/sync/engine/change_batch.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

namespace {

using BatchJson = nlohmann::ordered_json;

// The entity and the kind of a "changes" key, or none unless it has exactly one ".".
bool splitChangeKey(std::string_view key, std::string& entity, std::string& kind) {
  const std::size_t dot = key.find('.');
  // "a.upserts" splits into "a" and "upserts", while "a" and "a.b.c" are refused.
  if (dot == std::string_view::npos || key.find('.', dot + 1) != std::string_view::npos) return false;
  entity = std::string(key.substr(0, dot));
  kind = std::string(key.substr(dot + 1));
  return true;
}

// Finds the entity's list or appends an empty one, which keeps the entities in order of first
// appearance. The reference holds only until the next append to `lists`.
template <class Item>
std::vector<Item>& listOfEntity(std::vector<std::pair<std::string, std::vector<Item>>>& lists,
                                const std::string& entity) {
  for (auto& [name, items] : lists) {
    if (name == entity) return items;
  }
  return lists.emplace_back(entity, std::vector<Item>{}).second;
}

std::int64_t batchVersionOf(const BatchJson& answer) {
  const auto found = answer.find("version");
  if (found == answer.end()) throw ChangeBatchError("The answer has no \"version\"");
  // Tested first because is_number_integer is also true for unsigned values, and one above
  // INT64_MAX would turn negative in the conversion.
  if (found->is_number_unsigned()) {
    const auto value = found->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(INT64_MAX)) throw ChangeBatchError("\"version\" is out of range");
    return static_cast<std::int64_t>(value);
  }
  if (found->is_number_integer()) return found->get<std::int64_t>();
  if (!found->is_number_float()) throw ChangeBatchError("\"version\" is not a number");
  // Fractions are cut toward zero, so 12.9 gives 12. The range test below is negated so that NaN,
  // which fails every comparison, is refused too.
  const double cut = std::trunc(found->get<double>());
  // Outside this range the cast is undefined; no server counts that far.
  if (!(cut >= -9.2e18 && cut <= 9.2e18)) throw ChangeBatchError("\"version\" is out of range");
  return static_cast<std::int64_t>(cut);
}

}  // namespace

// Taken by value so that records and ids can be moved out of it instead of copied.
ChangeBatch parseChangeBatch(BatchJson answer) {
  if (!answer.is_object()) throw ChangeBatchError("The answer is not an object");
  ChangeBatch batch;

  const auto changes = answer.find("changes");
  if (changes != answer.end() && !changes->is_null()) {
    if (!changes->is_object()) throw ChangeBatchError("\"changes\" is not an object");
    std::size_t count = 0;
    for (auto& [key, value] : changes->get_ref<BatchJson::object_t&>()) {
      std::string entity;
      std::string kind;
      // A key of another form is skipped, and its value is neither checked nor counted.
      if (!splitChangeKey(key, entity, kind)) continue;
      if (!value.is_array()) throw ChangeBatchError("\"changes\"." + key + " is not a list");
      // The sum runs over all lists and is checked before this one is moved; exactly
      // kMaxBatchChanges still passes.
      count += value.size();
      if (count > kMaxBatchChanges) {
        throw ChangeBatchError("The answer holds more than " + std::to_string(kMaxBatchChanges) + " changes");
      }
      if (kind == "upserts") {
        std::vector<BatchJson>& records = listOfEntity(batch.upserts, entity);
        for (BatchJson& record : value) {
          if (!record.is_object()) throw ChangeBatchError("\"changes\"." + key + " holds a value that is not an object");
          records.push_back(std::move(record));
        }
      } else {
        std::vector<std::string>& ids = listOfEntity(batch.deletes, entity);
        for (BatchJson& id : value) {
          if (!id.is_string()) throw ChangeBatchError("\"changes\"." + key + " holds a value that is not a text");
          ids.push_back(std::move(id.get_ref<std::string&>()));
        }
      }
    }
  }

  // Required even when "changes" is absent or null.
  batch.version = batchVersionOf(answer);

  const auto space = answer.find("space");
  if (space != answer.end() && !space->is_object()) throw ChangeBatchError("\"space\" is not an object");
  return batch;
}

}  // namespace velmora
