#pragma once

#include <cstdint>
#include <string>

namespace velmora::store {

// What opening a box could not read: the stretches of its file that recovery cut out, kept in
// a copy beside the box so that nothing is lost for good.
struct DamageReport {
  std::string box;           // the box's name
  std::string damagedCopy;   // the file that holds the bytes cut out, in file order
  std::int64_t offset = 0;   // where the first of them began in the box file
  std::int64_t bytes = 0;    // how many bytes were cut out
  std::int64_t framesKept = 0;
  std::int64_t framesLost = 0;
};

}  // namespace velmora::store
