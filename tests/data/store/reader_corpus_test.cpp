#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/store_reader_input.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

// Replays the inputs the fuzzer kept: each must be read without a crash or a stray exception.
TEST(ReaderCorpusTest, EveryKeptInputIsReadSafely) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELMORA_STORE_CORPUS)) {
    const std::string bytes = velmora::testing::readFile(entry.path().string());
    EXPECT_NO_THROW(readUntrustedBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        << entry.path();
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace velmora::store
