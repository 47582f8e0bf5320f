#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::bench {

// One key-value engine under the workload: open a folder, put, get, scan, close.
class Engine {
 public:
  virtual ~Engine() = default;
  virtual void open(const std::string& folder) = 0;
  virtual void put(const std::string& key, const std::string& value) = 0;
  virtual std::size_t get(const std::string& key) = 0;  // the value's size
  virtual std::size_t loadAll() = 0;                    // reads every value; their total size
  virtual void close() = 0;
};

// "cask", "leveldb" or "sqlite".
std::unique_ptr<Engine> makeEngine(std::string_view name);
inline const std::vector<std::string> kEngines = {"cask", "leveldb", "sqlite"};

// The floor for a box file: read it whole, check each frame's CRC and build an ordered index
// of its keys, with nothing else. Returns the number of keys. The index is a std::map from
// key to offset, or, for the strict floor, a sorted array of views into the bytes read.
std::size_t loadFloor(const std::string& boxFile);
std::size_t loadStrictFloor(const std::string& boxFile);

}  // namespace velmora::bench
