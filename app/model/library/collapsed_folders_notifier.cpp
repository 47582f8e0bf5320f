/*
 * Holds the collapsed folder ids as the notifier's state and mirrors them to one key of the UI
 * state box. The constructor loads the list through a static function, as the base class needs it
 * before the object exists. Toggling and expanding edit a copy of the state and hand it to
 * `store`, which replaces the state and then the stored list.
 */
#include "app/model/library/collapsed_folders_notifier.h"

#include <algorithm>
#include <memory>

#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"

namespace velmora {

namespace {

// A set: an id that the stored list repeats counts once, at its first place.
void addOnce(std::vector<std::string>& ids, const std::string& id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

std::vector<std::string> CollapsedFoldersNotifier::loadCollapsedFolders() {
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return {};
  // A value that is neither kind of list matches no branch below and leaves the result empty.
  const store::Value stored = uiState->getValue(store::Key(kCollapsedBrainstormFoldersKey));
  std::vector<std::string> ids;
  if (const auto* texts = stored.getIf<store::TextList>()) {
    for (const std::string& text : *texts) addOnce(ids, text);
  }
  // A list written by another client may arrive as a list of any values: keep its texts.
  if (const auto* values = stored.getIf<store::ValueList>()) {
    for (const store::Value& value : *values) {
      if (const auto* text = value.getIf<std::string>()) addOnce(ids, *text);
    }
  }
  return ids;
}

bool CollapsedFoldersNotifier::isCollapsed(std::string_view folderId) const {
  return std::find(state().begin(), state().end(), folderId) != state().end();
}

void CollapsedFoldersNotifier::toggleFolderCollapsed(const std::string& folderId) {
  std::vector<std::string> collapsed = state();
  // `std::erase` returns how many entries it removed; 0 means the folder was expanded, so it is
  // added at the end.
  if (std::erase(collapsed, folderId) == 0) collapsed.push_back(folderId);
  store(std::move(collapsed));
}

void CollapsedFoldersNotifier::expandFolder(const std::string& folderId) {
  if (!isCollapsed(folderId)) return;
  std::vector<std::string> collapsed = state();
  std::erase(collapsed, folderId);
  store(std::move(collapsed));
}

void CollapsedFoldersNotifier::store(std::vector<std::string> collapsed) {
  // Passes a copy, because `collapsed` is moved into the box below. With no box open, the change
  // lives in the state alone.
  setState(collapsed);
  if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
    uiState->putValue(store::Key(kCollapsedBrainstormFoldersKey), store::Value(store::TextList(std::move(collapsed))));
  }
}

}  // namespace velmora
