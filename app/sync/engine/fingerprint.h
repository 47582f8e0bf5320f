#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmora {

// Record JSON texts by id, in the order in which the ids were first added. Team spaces hold
// thousands of records, so lookups go through a hash index.
class RecordTexts {
 public:
  const std::string* find(std::string_view id) const;
  // A new id goes to the end; an existing one keeps its place.
  void set(const std::string& id, std::string text);
  void erase(const std::string& id);
  std::size_t size() const { return live_; }
  // Where the id stands in the order (erased ids keep their place), or none.
  std::optional<std::size_t> position(std::string_view id) const;
  // How often a set or an erase changed an entry (a set to the same text does not count).
  std::uint64_t changes() const { return changes_; }

  // From now on, every set and erase notes its id until takeNotedIds.
  void noteChanges() { noting_ = true; }
  std::vector<std::string> takeNotedIds() { return std::exchange(noted_, {}); }
  bool hasNotedIds() const { return !noted_.empty(); }
  // The same for what is stored: every set and erase from now on keeps its id until
  // takeUnstoredIds, apart from the ids noted for a diff.
  void keepUnstored() { keepingUnstored_ = true; }
  std::vector<std::string> takeUnstoredIds() { return std::exchange(unstored_, {}); }

  // Calls visit(id, text) for every entry in order.
  template <class Visit>
  void forEach(Visit visit) const {
    for (const auto& [id, text] : entries_) {
      if (text) visit(id, *text);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> entries_;  // none: erased
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t live_ = 0;
  std::uint64_t changes_ = 0;
  bool noting_ = false;
  std::vector<std::string> noted_;
  bool keepingUnstored_ = false;
  std::vector<std::string> unstored_;
};

// The records of one space as JSON texts, entity by entity: what the space holds now (a fresh
// fingerprint) or what it held after the last exchange (the snapshot).
class Fingerprint {
 public:
  // The entity's texts, added empty at the end when missing.
  RecordTexts& of(std::string_view entity);
  const RecordTexts* find(std::string_view entity) const;
  const std::string* text(std::string_view entity, std::string_view id) const;

  const std::vector<std::pair<std::string, RecordTexts>>& entities() const { return entities_; }

  // Notes the ids that set and erase change from now on, in every entity (also those added
  // later), so a kept diff learns which entries to look at again.
  void noteChanges();
  // The ids changed since the last call, as entity and id (repeats possible).
  std::vector<std::pair<std::string, std::string>> takeNotedIds();
  bool hasNotedIds() const;
  // The changes of every entity's texts: equal counts of one fingerprint mean equal texts.
  std::uint64_t changes() const;

  // Keeps the ids that set and erase change from now on, in every entity (also those added
  // later), until takeChangesJsonText: the snapshot is stored as a whole text and the changes
  // made to it since, so an exchange writes what it changed.
  void keepUnstored();
  // The entries changed since keepUnstored or the last call as they are now:
  // {"<entity>": {"<id>": "<record JSON text>" or null for one erased, ...}, ...}; "{}" for none.
  std::string takeChangesJsonText();
  // Sets and erases what a changes text of that form says, in its order.
  void applyChangesJsonText(std::string_view text);

  // {"<entity>": {"<id>": "<record JSON text>", ...}, ...}
  std::string toJsonText() const;
  // The same form with only the named entities, in that order; one that it lacks as {}.
  std::string toJsonText(const std::vector<std::string_view>& entities) const;
  // Raises std::runtime_error for a text that is not of that form.
  static Fingerprint fromJsonText(std::string_view text);

 private:
  std::vector<std::pair<std::string, RecordTexts>> entities_;
  bool noting_ = false;
  bool keepingUnstored_ = false;
};

}  // namespace velmora
