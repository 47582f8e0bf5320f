#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/data/records/category.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The categories of the box "categories" (categoriesBox), shared by every space.
class CategoryRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  // In the order in which the box yields them.
  std::vector<Category> loadAllCategories() const;
  // The default categories, each under a new id, in their fixed order.
  void seedDefaultCategories() const;
  Category createCategoryRecord(const std::string& name, std::int64_t colorIndex) const;
  void saveCategory(const Category& category) const;
  void deleteCategoryRecord(const std::string& id) const;
};

}  // namespace velmora
