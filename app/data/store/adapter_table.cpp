/*
 * Keeps adapters in a list in registration order, with a 256-slot table from type byte to list
 * position beside it. Reading finds an adapter directly by its byte, while writing searches the
 * list by the value's type.
 */
#include "app/data/store/adapter_table.h"

#include <iostream>

#include "app/data/store/cask_error.h"

namespace velmora::store {

AdapterTable::AdapterTable(BoxDirectory* boxes) : boxes_(boxes) { byTypeByte_.fill(-1); }

void AdapterTable::registerAdapter(std::shared_ptr<const TypeAdapter> adapter, HandledType handled,
                                   bool internal) {
  if (handled.universal) {
    std::cout << "Warning: an adapter registered for every value type (" << handled.name
              << ") would handle every write. Register it for its record type instead."
              << std::endl;
  }
  const int typeId = adapter->typeId();
  int typeByte = typeId;
  if (!internal) {
    // The upper bound keeps the shifted id within one byte: typeId 0 is stored under 32 and 223
    // under 255.
    if (typeId < 0 || typeId > 223) {
      throw CaskError("TypeId " + std::to_string(typeId) + " not allowed.");
    }
    typeByte = typeId + kFirstRecordTypeByte;
    if (byTypeByte_[typeByte] >= 0) {
      throw CaskError("There is already a TypeAdapter for typeId " + std::to_string(typeId) + ".");
    }
  }
  // Internal entries are the built-ins; they take their byte without checks.
  byTypeByte_[static_cast<std::uint8_t>(typeByte)] = static_cast<std::int16_t>(entries_.size());
  entries_.push_back({std::move(adapter), static_cast<std::uint8_t>(typeByte), std::move(handled)});
}

// The result points into the entry list, so a later registration may invalidate it.
const RegisteredAdapter* AdapterTable::findAdapterById(std::uint8_t typeByte) const {
  const int index = byTypeByte_[typeByte];
  return index < 0 ? nullptr : &entries_[index];
}

const RegisteredAdapter* AdapterTable::findAdapterForValue(const Value& value) const {
  const std::type_index type = value.dynamicType();
  const RegisteredAdapter* base = nullptr;
  // The search goes on past an accepting entry because an exact one may follow: with a base type
  // registered first and its derived type second, a derived value gets the second.
  for (const RegisteredAdapter& entry : entries_) {
    if (entry.handledType.type == type) return &entry;
    if (!base && entry.handledType.accepts(value)) base = &entry;
  }
  return base;
}

}  // namespace velmora::store
