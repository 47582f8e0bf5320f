#pragma once

#include <memory>

#include "app/core/state_container.h"
#include "app/data/providers/repository_providers.h"
#include "app/model/weekplan/categories/categories_notifier.h"

namespace velmora {

// A new holder for every profile opening, empty until its start has run; categories do not
// follow the current space.
inline const NotifierProvider<CategoriesNotifier> categoriesProvider{[](Ref& ref) {
  auto categories =
      std::make_unique<CategoriesNotifier>(ref.watch(categoryRepositoryProvider), ref.container());
  startInitCategories(*categories);
  return categories;
}};

}  // namespace velmora
