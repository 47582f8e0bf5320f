#pragma once

#include <string>
#include <typeindex>

namespace velmora::store {

// Base of every value that a registered TypeAdapter writes (the records of the program).
// Records are immutable and shared through std::shared_ptr<const Record>; the registry finds
// a record's adapter by its dynamic type.
class Record {
 public:
  virtual ~Record() = default;

 protected:
  Record() = default;
  Record(const Record&) = default;
  Record& operator=(const Record&) = default;
};

// The readable name of a C++ type, without namespaces ("Event" for velmora::data::Event).
std::string typeName(std::type_index type);

}  // namespace velmora::store
