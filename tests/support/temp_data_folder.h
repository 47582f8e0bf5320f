#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora::testing {

// A fresh temporary data folder for one test: VELMORA_DATA_DIR points at it while the test runs,
// and the folder is removed afterwards (the old variable is restored).
class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::string& path() const { return path_; }
  // path() joined with a name by the platform's separator.
  std::string file(const std::string& name) const;

 private:
  std::string path_;
  std::optional<std::string> previous_;
};

// Fixture form for tests that all want one.
class TempDataFolderTest : public ::testing::Test {
 protected:
  TempDataFolder dataFolder;
};

// Whole file as bytes; empty when missing.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace velmora::testing
