#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/profile/profile_storage.h"
#include "app/data/store/box.h"
#include "app/data/store/box_file.h"
#include "app/data/store/byte_reader.h"
#include "app/data/store/cask.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::testing {

// A real profile in a temporary data folder: its 13 boxes are open while a test runs.
class ProfileTest : public TempDataFolderTest {
 protected:
  static constexpr const char* kProfile = "1700000000000001";
  static constexpr const char* kOtherProfile = "1700000000000002";

  void SetUp() override { openProfileStorage(kProfile); }
  void TearDown() override { closeProfileStorage(); }
};

// The keys of the frames that the box file holds from offset on, in file order: the deletion
// frames or the put frames (rewrites of an unchanged value included).
inline std::vector<std::string> frameKeysFrom(const store::Box& box, std::int64_t offset, bool deletions) {
  const std::string bytes = readFile(box.file().path());
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size());
  store::ByteReader reader(data, store::Cask::instance());
  std::vector<std::string> keys;
  for (std::size_t at = static_cast<std::size_t>(offset); at < data.size();) {
    const std::optional<store::Frame> frame = reader.readFrame(at);
    if (!frame) break;
    if (frame->deleted() == deletions) keys.push_back(frame->key.text());
    at += frame->length;
  }
  return keys;
}

inline std::vector<std::string> deletedKeysFrom(const store::Box& box, std::int64_t offset) {
  return frameKeysFrom(box, offset, true);
}

inline std::vector<std::string> writtenKeysFrom(const store::Box& box, std::int64_t offset) {
  return frameKeysFrom(box, offset, false);
}

}  // namespace velmora::testing
