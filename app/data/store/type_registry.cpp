/*
 * Fills the table during construction, so the built-in adapters come before any that a caller
 * registers later; boxes is passed on to the base.
 */
#include "app/data/store/type_registry.h"

#include "app/data/store/builtin_adapters.h"

namespace velmora::store {

TypeRegistry::TypeRegistry(BoxDirectory* boxes) : AdapterTable(boxes) {
  registerAdapter(std::make_shared<DateTimeAdapter>(), HandledType::of<DateTime>(), true);
  registerAdapter(std::make_shared<PlainDateTimeAdapter>(), HandledType::of<PlainDateTime>(), true);
  registerAdapter(std::make_shared<BigIntAdapter>(), HandledType::of<BigInt>(), true);
}

}  // namespace velmora::store
