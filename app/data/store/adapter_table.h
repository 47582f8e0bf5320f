#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/data/store/type_adapter.h"
#include "app/data/store/value.h"

namespace velmora::store {

class BoxDirectory;

// The C++ type an adapter handles: matched exactly by type, or as a base of a value's type.
struct HandledType {
  std::type_index type;
  std::string name;
  bool (*accepts)(const Value&);  // the value is of this type or of one derived from it
  bool universal = false;         // Value itself: would handle every write

  template <class T>
  static HandledType of();
};

// One registry entry: the adapter and the type byte it is stored under.
struct RegisteredAdapter {
  std::shared_ptr<const TypeAdapter> adapter;
  std::uint8_t typeByte;
  HandledType handledType;
};

// Adapters by stored type byte, in registration order: the part of the TypeRegistry that the
// byte reader and writer look adapters up in. It knows no adapter of its own, so the built-in
// adapters, which are written with the reader and writer, lie above it, and the TypeRegistry
// that starts out holding them above those.
class AdapterTable {
 public:
  AdapterTable(const AdapterTable&) = delete;
  AdapterTable& operator=(const AdapterTable&) = delete;

  // Program adapters (internal false) are stored under typeId + 32, typeId in 0..223.
  void registerAdapter(std::shared_ptr<const TypeAdapter> adapter, HandledType handled,
                       bool internal = false);
  template <class T>
  void registerAdapter(std::shared_ptr<const TypeAdapter> adapter) {
    registerAdapter(std::move(adapter), HandledType::of<T>());
  }

  const RegisteredAdapter* findAdapterById(std::uint8_t typeByte) const;
  // The entry whose type is exactly the value's; else the first that accepts it as a base.
  const RegisteredAdapter* findAdapterForValue(const Value& value) const;

  // The open boxes that CaskLists read through this registry resolve against (may be null).
  BoxDirectory* boxes() const { return boxes_; }

 protected:
  explicit AdapterTable(BoxDirectory* boxes);
  ~AdapterTable() = default;

 private:
  std::vector<RegisteredAdapter> entries_;
  std::array<std::int16_t, 256> byTypeByte_;  // index into entries_, -1 when free
  BoxDirectory* boxes_;
};

template <class T>
HandledType HandledType::of() {
  if constexpr (std::is_same_v<T, Value>) {
    return {typeid(Value), "dynamic", [](const Value&) { return true; }, true};
  } else if constexpr (std::is_base_of_v<Record, T>) {
    return {typeid(T), typeName(typeid(T)),
            [](const Value& v) { return v.record<T>() != nullptr; }};
  } else if constexpr (std::is_same_v<T, DateTime>) {
    // A plain date-time is a date-time too.
    return {typeid(T), "DateTime",
            [](const Value& v) { return v.is<DateTime>() || v.is<PlainDateTime>(); }};
  } else {
    return {typeid(T), typeName(typeid(T)), [](const Value& v) { return v.is<T>(); }};
  }
}

}  // namespace velmora::store
