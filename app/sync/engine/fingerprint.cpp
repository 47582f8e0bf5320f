/*
 * Keeps record texts entity by entity and turns them into JSON text and back. Each set or erase
 * goes through RecordTexts, which updates the entry list, the hash index, the change count and,
 * when switched on, two separate id lists: one for the next diff, one for the next stored changes
 * text. takeChangesJsonText drains the second list, and applyChangesJsonText replays such a text
 * through the same set and erase. Whole texts and changes texts share one SAX handler, which is
 * told the form to expect.
 */
#include "app/sync/engine/fingerprint.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace velmora {

const std::string* RecordTexts::find(std::string_view id) const {
  const auto found = index_.find(std::string(id));
  if (found == index_.end()) return nullptr;
  // An erased id keeps its index entry, so a hit in the index may still be a gap, which counts as
  // not found.
  const std::optional<std::string>& text = entries_[found->second].second;
  return text ? &*text : nullptr;
}

std::optional<std::size_t> RecordTexts::position(std::string_view id) const {
  const auto found = index_.find(std::string(id));
  if (found == index_.end()) return std::nullopt;
  return found->second;
}

void RecordTexts::set(const std::string& id, std::string text) {
  // Noted before any comparison, so a set to the same text is noted as well; whoever takes the ids
  // has to look at the entry itself.
  if (noting_) noted_.push_back(id);
  if (keepingUnstored_) unstored_.push_back(id);
  const auto found = index_.find(id);
  if (found == index_.end()) {
    // The size before the append is the place the new entry gets: with two entries, the third id
    // is indexed as 2.
    index_.emplace(id, entries_.size());
    entries_.emplace_back(id, std::move(text));
    ++live_;
    ++changes_;
    return;
  }
  std::optional<std::string>& slot = entries_[found->second].second;
  if (!slot) ++live_;
  // Compared before the move below overwrites the slot. With "a" stored, setting "a" counts
  // nothing and setting "b" counts one; after an erase, setting "b" counts again, because a gap
  // equals no text.
  if (!slot || *slot != text) ++changes_;
  slot = std::move(text);
}

void RecordTexts::erase(const std::string& id) {
  const auto found = index_.find(id);
  if (found == index_.end()) return;
  // An id that was never set is not noted, while one already erased is noted again without being
  // counted.
  if (noting_) noted_.push_back(id);
  if (keepingUnstored_) unstored_.push_back(id);
  // The slot stays as a gap, so every other entry keeps its index; an id set again later
  // takes its old place back.
  std::optional<std::string>& slot = entries_[found->second].second;
  if (slot) {
    --live_;
    ++changes_;
  }
  slot.reset();
}

// The reference points into a vector, so a later call that adds another entity may leave it
// dangling. Don't keep it across such a call.
RecordTexts& Fingerprint::of(std::string_view entity) {
  for (auto& [name, texts] : entities_) {
    if (name == entity) return texts;
  }
  RecordTexts& added = entities_.emplace_back(std::string(entity), RecordTexts{}).second;
  if (noting_) added.noteChanges();
  if (keepingUnstored_) added.keepUnstored();
  return added;
}

void Fingerprint::keepUnstored() {
  keepingUnstored_ = true;
  for (auto& [name, texts] : entities_) {
    texts.keepUnstored();
    // The result is dropped on purpose: ids kept before this moment do not show up in the next
    // changes text.
    texts.takeUnstoredIds();
  }
}

void Fingerprint::noteChanges() {
  noting_ = true;
  for (auto& [name, texts] : entities_) texts.noteChanges();
}

std::vector<std::pair<std::string, std::string>> Fingerprint::takeNotedIds() {
  std::vector<std::pair<std::string, std::string>> ids;
  // The ids come out grouped by entity, so the order in time between two entities is lost.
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
  // Sets and erases only raise a count, so changes in two entities cannot cancel each other out in
  // the sum.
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
  // With the default handler, dump would throw on invalid UTF-8. Such bytes are written as U+FFFD
  // instead, so that text reads back different from the one held.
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

std::string Fingerprint::takeChangesJsonText() {
  std::string out = "{";
  for (auto& [entity, texts] : entities_) {
    std::vector<std::string> ids = texts.takeUnstoredIds();
    if (ids.empty()) continue;
    // A size of 1 means that only the opening brace is there, so no comma is due yet.
    if (out.size() > 1) out += ',';
    appendJsonString(out, entity);
    out += ":{";
    std::unordered_set<std::string_view> written;
    bool first = true;
    for (const std::string& id : ids) {
      // Ids a, b, a are written as a and b, each with its text as it is now, not as it was when
      // noted. The views in the set point into ids, which must stay unchanged during the loop.
      if (!written.insert(id).second) continue;
      if (!first) out += ',';
      first = false;
      appendJsonString(out, id);
      out += ':';
      if (const std::string* text = texts.find(id)) {
        appendJsonString(out, *text);
      } else {
        // This also covers an id added and erased since the last call; replaying the erase of an
        // id unknown there does nothing.
        out += "null";
      }
    }
    out += '}';
  }
  out += '}';
  return out;
}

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

namespace {

// Reads {"<entity>": {"<id>": "<text>", ...}, ...} in one walk, in the order of the text: an
// ordered_json object read whole would look each key up among all the earlier ones. A key given
// twice counts as an ordered_json reading takes it: the later value, at the first one's place.
class SnapshotReader {
 public:
  using Json = nlohmann::ordered_json;

  // Whole: each entity's texts as they are (an entity read replaces its entries). Changes: sets
  // and erases (null) of single entries.
  enum class Form { whole, changes };
  SnapshotReader(Fingerprint& into, Form form) : into_(into), form_(form) {}

  bool null() {
    if (form_ != Form::changes || depth_ != 2) return notOfTheForm();
    texts_->erase(id_);
    return true;
  }
  // These never return, since notOfTheForm throws at every depth; the bool only fits nlohmann's
  // SAX interface. As start_array throws, end_array is not reached.
  bool boolean(bool) { return notOfTheForm(); }
  bool number_integer(Json::number_integer_t) { return notOfTheForm(); }
  bool number_unsigned(Json::number_unsigned_t) { return notOfTheForm(); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return notOfTheForm(); }
  bool binary(Json::binary_t&) { return notOfTheForm(); }
  bool start_array(std::size_t) { return notOfTheForm(); }
  bool end_array() { return true; }
  bool string(Json::string_t& text) {
    if (depth_ != 2) return notOfTheForm();
    texts_->set(id_, std::move(text));
    return true;
  }
  bool start_object(std::size_t) {
    if (depth_ == 2) return notOfTheForm();
    if (depth_ == 1) {
      // The entity is added even if its object is empty. The pointer holds while its entries are
      // read, because of() is next called at the following entity.
      texts_ = &into_.of(entity_);
      // For an entity key given twice, this drops the first object's entries.
      if (form_ == Form::whole) *texts_ = RecordTexts();
    }
    ++depth_;
    return true;
  }
  bool key(Json::string_t& key) {
    (depth_ == 1 ? entity_ : id_) = std::move(key);
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  // Throwing ends the parse, so the result of sax_parse tells the callers nothing and they drop
  // it. The error is wrapped because nlohmann's exceptions do not derive from std::runtime_error.
  bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
    throw std::runtime_error(error.what());
  }

 private:
  bool notOfTheForm() const {
    if (depth_ == 0) throw std::runtime_error("A snapshot must be a JSON object");
    if (depth_ == 1) throw std::runtime_error("The snapshot of " + entity_ + " is not an object");
    throw std::runtime_error("A record of the snapshot of " + entity_ + " is not a text");
  }

  Fingerprint& into_;
  Form form_;
  RecordTexts* texts_ = nullptr;
  // Counts the open objects: in {"tasks": {"t1": "x"}}, the key "tasks" comes at 1, and "t1" and
  // its text at 2.
  int depth_ = 0;
  std::string entity_;
  std::string id_;
};

}  // namespace

Fingerprint Fingerprint::fromJsonText(std::string_view text) {
  Fingerprint fingerprint;
  SnapshotReader reader(fingerprint, SnapshotReader::Form::whole);
  static_cast<void>(nlohmann::ordered_json::sax_parse(text, &reader));
  return fingerprint;
}

// Entries take effect as they are read, so those before an error stay applied. Replayed ids are
// noted like any others; a keepUnstored call afterwards drops them from the list to store.
void Fingerprint::applyChangesJsonText(std::string_view text) {
  SnapshotReader reader(*this, SnapshotReader::Form::changes);
  static_cast<void>(nlohmann::ordered_json::sax_parse(text, &reader));
}

}  // namespace velmora
