#include "app/sync/engine/fingerprint.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace velmora {

const std::string* RecordTexts::find(std::string_view id) const {
  const auto found = index_.find(std::string(id));
  if (found == index_.end()) return nullptr;
  const std::optional<std::string>& text = entries_[found->second].second;
  return text ? &*text : nullptr;
}

std::optional<std::size_t> RecordTexts::position(std::string_view id) const {
  const auto found = index_.find(std::string(id));
  if (found == index_.end()) return std::nullopt;
  return found->second;
}

void RecordTexts::set(const std::string& id, std::string text) {
  if (noting_) noted_.push_back(id);
  const auto found = index_.find(id);
  if (found == index_.end()) {
    index_.emplace(id, entries_.size());
    entries_.emplace_back(id, std::move(text));
    ++live_;
    ++changes_;
    return;
  }
  std::optional<std::string>& slot = entries_[found->second].second;
  if (!slot) ++live_;
  if (!slot || *slot != text) ++changes_;
  slot = std::move(text);
}

void RecordTexts::erase(const std::string& id) {
  const auto found = index_.find(id);
  if (found == index_.end()) return;
  if (noting_) noted_.push_back(id);
  // The slot stays as a gap, so every other entry keeps its index; an id set again later
  // takes its old place back.
  std::optional<std::string>& slot = entries_[found->second].second;
  if (slot) {
    --live_;
    ++changes_;
  }
  slot.reset();
}

RecordTexts& Fingerprint::of(std::string_view entity) {
  for (auto& [name, texts] : entities_) {
    if (name == entity) return texts;
  }
  RecordTexts& added = entities_.emplace_back(std::string(entity), RecordTexts{}).second;
  if (noting_) added.noteChanges();
  return added;
}

void Fingerprint::noteChanges() {
  noting_ = true;
  for (auto& [name, texts] : entities_) texts.noteChanges();
}

std::vector<std::pair<std::string, std::string>> Fingerprint::takeNotedIds() {
  std::vector<std::pair<std::string, std::string>> ids;
  for (auto& [name, texts] : entities_) {
    for (std::string& id : texts.takeNotedIds()) ids.emplace_back(name, std::move(id));
  }
  return ids;
}

bool Fingerprint::hasNotedIds() const {
  for (const auto& [name, texts] : entities_) {
    if (texts.hasNotedIds()) return true;
  }
  return false;
}

std::uint64_t Fingerprint::changes() const {
  std::uint64_t changes = 0;
  for (const auto& [name, texts] : entities_) changes += texts.changes();
  return changes;
}

const RecordTexts* Fingerprint::find(std::string_view entity) const {
  for (const auto& [name, texts] : entities_) {
    if (name == entity) return &texts;
  }
  return nullptr;
}

const std::string* Fingerprint::text(std::string_view entity, std::string_view id) const {
  const RecordTexts* texts = find(entity);
  return texts ? texts->find(id) : nullptr;
}

namespace {

// A JSON string as nlohmann's compact dump writes it (invalid UTF-8 replaced), keys included.
void appendJsonString(std::string& out, std::string_view text) {
  out += nlohmann::ordered_json(text).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Written straight into the text: an ordered_json object looks each key up among all the
// earlier ones, which for the thousands of records of a team space costs their square.
void appendTexts(std::string& out, std::string_view entity, const RecordTexts* texts) {
  appendJsonString(out, entity);
  out += ":{";
  bool first = true;
  if (texts) {
    texts->forEach([&out, &first](const std::string& id, const std::string& text) {
      if (!first) out += ',';
      first = false;
      appendJsonString(out, id);
      out += ':';
      appendJsonString(out, text);
    });
  }
  out += '}';
}

}  // namespace

std::string Fingerprint::toJsonText() const {
  std::vector<std::string_view> names;
  names.reserve(entities_.size());
  for (const auto& [entity, texts] : entities_) names.emplace_back(entity);
  return toJsonText(names);
}

std::string Fingerprint::toJsonText(const std::vector<std::string_view>& entities) const {
  std::string out = "{";
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (i > 0) out += ',';
    appendTexts(out, entities[i], find(entities[i]));
  }
  out += '}';
  return out;
}

Fingerprint Fingerprint::fromJsonText(std::string_view text) {
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(text);
  if (!object.is_object()) throw std::runtime_error("A snapshot must be a JSON object");
  Fingerprint fingerprint;
  for (const auto& [entity, records] : object.items()) {
    if (!records.is_object()) throw std::runtime_error("The snapshot of " + entity + " is not an object");
    RecordTexts& texts = fingerprint.of(entity);
    for (const auto& [id, recordText] : records.items()) texts.set(id, recordText.get<std::string>());
  }
  return fingerprint;
}

}  // namespace velmora
