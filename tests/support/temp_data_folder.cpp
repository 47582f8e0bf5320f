#include "tests/support/temp_data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmora::testing {

TempDataFolder::TempDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (const char* old = std::getenv("VELMORA_DATA_DIR")) previous_ = old;
  ::setenv("VELMORA_DATA_DIR", path_.c_str(), 1);
}

TempDataFolder::~TempDataFolder() {
  if (previous_) {
    ::setenv("VELMORA_DATA_DIR", previous_->c_str(), 1);
  } else {
    ::unsetenv("VELMORA_DATA_DIR");
  }
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDataFolder::file(const std::string& name) const {
  return (std::filesystem::path(path_) / name).string();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace velmora::testing
