#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/notifier.h"
#include "app/data/records/category.h"

namespace velmora {

class CategoryRepository;
class StateContainer;

// All event categories, the same for every space. Events keep a category's id; when it goes
// away they lose the category (empty id, colour −1), in every space.
class CategoriesNotifier : public Notifier<std::vector<Category>> {
 public:
  CategoriesNotifier(const CategoryRepository& repository, StateContainer& container)
      : repository_(repository), container_(container) {}

  // Seeds the default categories into an empty box, loads them and clears events whose
  // category is gone. With a server session that sweep waits for the first sync pass
  // (clearUnknownCategoriesAfterSync): categories that sync brings back must be known first, or
  // an empty or damaged box would strip every event and the next push would send that loss.
  void initCategories();
  void reloadCategories();

  // Not guarded by the edit right: a viewer may add a category.
  Category addCategory(std::int64_t colorIndex, const std::string& name);
  void recolorCategory(const Category& category);
  void deleteCategory(const std::string& id);

  void clearUnknownCategories();
  // The start's sweep once sync had its chance: seeds an empty box, reloads, then sweeps.
  void clearUnknownCategoriesAfterSync();

  // Expires when the holder is dropped, so that work started for it can tell.
  std::weak_ptr<void> lifetime() const { return lifetime_; }

 private:
  // Takes the category off every stored event whose category the predicate names; says
  // whether any event was written.
  template <class Match>
  bool clearEventCategories(Match match);

  void reloadEventsHolder();

  const CategoryRepository& repository_;
  StateContainer& container_;
  std::shared_ptr<void> lifetime_ = std::make_shared<int>(0);
};

// Runs initCategories right after the current computation (it reloads the events holder,
// which a provider's computation must not change) unless the holder is gone by then. A failure
// is logged and leaves the list as it is.
void startInitCategories(CategoriesNotifier& categories);

}  // namespace velmora
