#include "app/data/repositories/category_repository.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/data/repositories/box_accessors.h"

namespace velmora {

std::vector<Category> CategoryRepository::loadAllCategories() const {
  return categoriesBox().values();
}

void CategoryRepository::seedDefaultCategories() const {
  static const std::pair<const char*, std::int64_t> kDefaults[] = {
      {"Arbeit", 1}, {"Persönlich", 0}, {"Gesundheit", 2}, {"Meeting", 3}, {"Deadline", 5}};
  // The box yields its records in key order, so the defaults get fresh random ids sorted into
  // the order of the list: a new profile then shows them in that order, also after a reopen.
  // Lower-case hex ids sort the same by bytes as by UTF-16 code units.
  std::array<std::string, std::size(kDefaults)> ids;
  for (std::string& id : ids) id = newId();
  std::sort(ids.begin(), ids.end());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto& [name, colorIndex] = kDefaults[i];
    saveCategory(Category({.id = ids[i], .name = name, .colorIndex = colorIndex}));
  }
}

Category CategoryRepository::createCategoryRecord(const std::string& name,
                                                  std::int64_t colorIndex) const {
  Category category({.id = newId(), .name = name, .colorIndex = colorIndex});
  saveCategory(category);
  return category;
}

void CategoryRepository::saveCategory(const Category& category) const {
  categoriesBox().put(category);
}

void CategoryRepository::deleteCategoryRecord(const std::string& id) const {
  categoriesBox().remove(id);
}

}  // namespace velmora
