#pragma once

#include "app/data/repositories/repository_base.h"

namespace velmora {

// The categories of the box "categories" (categoriesBox); the week plan adds its operations.
class CategoryRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;
};

}  // namespace velmora
