#pragma once

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/data/store/byte_reader.h"
#include "app/data/store/byte_writer.h"
#include "app/data/store/cask.h"
#include "app/data/store/cask_error.h"
#include "app/data/store/cask_object.h"
#include "app/data/store/type_adapter.h"

namespace velmora::store::testing {

// A record that a box holds directly, with its adapter (typeId 1, type byte 33).
struct Item : CaskObject {
  explicit Item(std::string n) : name(std::move(n)) {}
  std::string name;
};

class ItemAdapter : public RecordAdapter<Item> {
 public:
  int typeId() const override { return 1; }
  void writeRecord(ByteWriter& writer, const Item& item) const override { writer.writeValue(item.name); }
  std::shared_ptr<const Item> readRecord(ByteReader& reader) const override {
    return std::make_shared<Item>(reader.readValue().get<std::string>());
  }
};

inline std::shared_ptr<const Item> item(std::string name) { return std::make_shared<Item>(std::move(name)); }

// A store over a folder, with the Item adapter registered.
struct TestCask : Cask {
  explicit TestCask(const std::string& folder, std::chrono::milliseconds flushDelay = std::chrono::milliseconds(1000))
      : Cask(flushDelay) {
    init(folder);
    registerAdapter<Item>(std::make_shared<ItemAdapter>());
  }
};

// The message of the CaskError that call raises, or "" when it raises none.
inline std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CaskError& error) {
    return error.message();
  }
  return "";
}

inline void PrintTo(const Key& key, std::ostream* out) { *out << toString(key); }

inline long long fileSize(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

inline int fileMode(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

}  // namespace velmora::store::testing
