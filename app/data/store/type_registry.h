#pragma once

#include "app/data/store/adapter_table.h"

namespace velmora::store {

class BoxDirectory;

// Adapters by stored type byte, in registration order. Created holding the three built-ins,
// in this order: DateTimeAdapter (18), PlainDateTimeAdapter (16), BigIntAdapter (17).
class TypeRegistry : public AdapterTable {
 public:
  explicit TypeRegistry(BoxDirectory* boxes = nullptr);
};

}  // namespace velmora::store
