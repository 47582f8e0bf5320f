/*
 * Keeps the category list in step with the repository and strips events of categories that no
 * longer exist. Changes go to the repository first, and the list is then read back from it. Events
 * are rewritten directly through their own repository, so the events holder has to be told to
 * reload afterwards.
 */
#include "app/model/weekplan/categories/categories_notifier.h"

#include <QTimer>
#include <exception>
#include <optional>
#include <set>

#include "app/data/providers/derived_providers.h"
#include "app/data/providers/repository_providers.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/category_repository.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"
#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"
#include "app/model/weekplan/events/events_provider.h"

namespace velmora {

template <class Match>
bool CategoriesNotifier::clearEventCategories(Match match) {
  const EventRepository& events = container_.read(eventRepositoryProvider);
  bool changed = false;
  for (const Event& event : events.loadAllEvents()) {
    if (!match(event.category())) continue;
    events.saveEvent(event.copyWith({.category = std::string(), .colorIndex = -1}));
    changed = true;
  }
  return changed;
}

void CategoriesNotifier::reloadEventsHolder() {
  container_.notifier(eventsProvider).reloadEvents();
}

void CategoriesNotifier::initCategories() {
  if (repository_.loadAllCategories().empty()) repository_.seedDefaultCategories();
  // The reload has to precede the sweep, which takes the known ids from state(): with a stale
  // empty list, every event that has a category would lose it.
  reloadCategories();
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  const bool hasServerSession = uiState && readText(*uiState, kSyncTokenKey).has_value();
  if (!hasServerSession) clearUnknownCategories();
}

void CategoriesNotifier::clearUnknownCategoriesAfterSync() {
  if (repository_.loadAllCategories().empty()) repository_.seedDefaultCategories();
  reloadCategories();
  clearUnknownCategories();
}

void CategoriesNotifier::reloadCategories() { setState(repository_.loadAllCategories()); }

Category CategoriesNotifier::addCategory(std::int64_t colorIndex, const std::string& name) {
  Category created = repository_.createCategoryRecord(name, colorIndex);
  reloadCategories();
  return created;
}

void CategoriesNotifier::recolorCategory(const Category& category) {
  if (isReadOnly(container_)) return;
  repository_.saveCategory(category);
  reloadCategories();
}

void CategoriesNotifier::deleteCategory(const std::string& id) {
  if (isReadOnly(container_)) return;
  // Events let go of the id before the record is deleted, so a stop in between leaves no event
  // pointing at a missing category.
  clearEventCategories([&](const std::string& category) { return category == id; });
  repository_.deleteCategoryRecord(id);
  reloadCategories();
  reloadEventsHolder();
}

void CategoriesNotifier::clearUnknownCategories() {
  std::set<std::string> known;
  for (const Category& category : state()) known.insert(category.id());
  const bool changed = clearEventCategories([&](const std::string& category) {
    // Events without a category are passed over; otherwise each sweep would write them again and
    // report a change.
    return !category.empty() && !known.contains(category);
  });
  if (changed) reloadEventsHolder();
}

void startInitCategories(CategoriesNotifier& categories) {
  // The zero timer runs the work from the event loop. The weak pointer is tested before the raw
  // `holder` is used, which may dangle by then.
  QTimer::singleShot(0, [holder = &categories, lifetime = categories.lifetime()] {
    if (lifetime.expired()) return;
    try {
      holder->initCategories();
    } catch (const std::exception& error) {
      logError("Kategorien konnten nicht geladen werden", error, currentStackTrace());
    } catch (...) {
      logError("Kategorien konnten nicht geladen werden", std::nullopt, currentStackTrace());
    }
  });
}

}  // namespace velmora
