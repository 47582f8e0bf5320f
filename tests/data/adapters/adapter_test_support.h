#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/data/adapters/record_adapters.h"
#include "app/data/adapters/stored_record.h"
#include "app/data/records/date_time.h"
#include "app/data/store/cask.h"
#include "app/data/store/type_registry.h"
#include "app/data/store/value.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
// Readable failures: gtest prints a value by its diagnostics text.
inline void PrintTo(const Value& value, std::ostream* out) { *out << toString(value); }
}  // namespace velmora::store

namespace velmora::testing {

using Bytes = std::vector<std::uint8_t>;

// One record of each of the 16 stored kinds, every field holding something other than its
// default, so a field that is lost or swapped on the way shows. Their maps hold entries out of
// key order, so a map that is sorted on the way shows too.
struct SampleRecord {
  std::string kind;
  store::Value value;
  int typeId;
  int fieldCount;
  // A text that holds every field of the record (its JSON form plus what that leaves out),
  // so two records compare by their content.
  std::function<std::string(const store::Value&)> content;
};
const std::vector<SampleRecord>& sampleRecords();
// The three date-times the samples hold (whole milliseconds, so storing keeps them).
extern const DateTime kSampleUtc;    // events' startDate, boards, brainstorms, spaces, completedAt
extern const DateTime kSampleLocal;  // events' endDate, tasks' createdAt, stats, folders
extern const DateTime kSampleLater;  // tasks' deadline, comments
const SampleRecord& sample(const std::string& kind);

// The typed value as the store writes it: type byte, then the payload.
Bytes encode(const store::TypeRegistry& registry, const store::Value& value);
store::Value decode(const store::TypeRegistry& registry, const Bytes& bytes);

// A record's payload taken apart into its numbered fields, to be changed and put together
// again: fields left out, nulled, repeated or added.
struct StoredPayload {
  std::uint8_t typeByte = 0;
  std::vector<std::pair<int, store::Value>> fields;

  StoredPayload& drop(std::initializer_list<int> numbers);
  StoredPayload& setNull(std::initializer_list<int> numbers);
  StoredPayload& set(int number, store::Value value);  // replaces the field in place
  StoredPayload& append(int number, store::Value value);
};
StoredPayload payloadOf(const store::TypeRegistry& registry, const store::Value& record);
Bytes encode(const store::TypeRegistry& registry, const StoredPayload& payload);

// A box file made by hand: one whole frame (length, text key, value bytes, CRC) per entry.
Bytes boxFileBytes(const std::vector<std::pair<std::string, Bytes>>& entries);

// Offset of a field's typed value inside an encoded record.
std::size_t fieldOffset(const store::TypeRegistry& registry, const Bytes& record, int number);

// A store of its own with the record adapters, over the test's temporary data folder.
class AdapterStoreTest : public TempDataFolderTest {
 protected:
  AdapterStoreTest() {
    registerAdaptersWith(cask);
    cask.init(dataFolder.path());
  }

  // Writes the box file "<name>.cask" by hand and opens the box of any values on it.
  std::shared_ptr<store::Box> openHandMadeBox(const std::string& name,
                                              const std::vector<std::pair<std::string, Bytes>>& entries);

  store::Cask cask;  // declared after the folder, so its boxes close before the folder goes
};

}  // namespace velmora::testing
