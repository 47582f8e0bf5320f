/*
 * Copies a category with another colour and converts it to and from JSON.
 */
#include "app/data/records/category.h"

#include "app/data/records/json_fields.h"

namespace velmora {

Category Category::copyWith(Changes changes) const {
  Fields f = fields_;
  // Assigned without a check, unlike the optional changes of the other records: every copy takes
  // the colour index it is given.
  f.colorIndex = changes.colorIndex;
  return Category(std::move(f));
}

Json categoryToJson(const Category& category) {
  return {
      {"id", category.id()},
      {"name", category.name()},
      {"colorIndex", category.colorIndex()},
  };
}

Category categoryFromJson(const Json& json) {
  const JsonFields in(json);
  return Category({
      .id = in.requiredText("id"),
      .name = in.requiredText("name"),
      .colorIndex = in.integerOr("colorIndex", 0),
  });
}

}  // namespace velmora
