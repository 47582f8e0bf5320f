#include "app/data/repositories/category_repository.h"

#include <utility>

#include "app/data/repositories/box_accessors.h"

namespace velmora {

std::vector<Category> CategoryRepository::loadAllCategories() const {
  return categoriesBox().values();
}

void CategoryRepository::seedDefaultCategories() const {
  static const std::pair<const char*, std::int64_t> kDefaults[] = {
      {"Arbeit", 1}, {"Persönlich", 0}, {"Gesundheit", 2}, {"Meeting", 3}, {"Deadline", 5}};
  for (const auto& [name, colorIndex] : kDefaults) createCategoryRecord(name, colorIndex);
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
