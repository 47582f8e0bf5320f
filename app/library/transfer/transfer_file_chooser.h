#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Where export and import ask the user for files. The library's views fill it with the desktop's
// file dialogs; tests put their own answers in. An empty member answers as a cancelled dialog.
struct TransferFileChooser {
  // title, suggested file name, filter; the chosen path or none when cancelled
  std::function<std::optional<std::string>(const std::string&, const std::string&, const std::string&)> saveFile;
  // title, filter; the picked paths, empty when cancelled
  std::function<std::vector<std::string>(const std::string&, const std::string&)> openFiles;
};

TransferFileChooser& transferFileChooser();

}  // namespace velmora
