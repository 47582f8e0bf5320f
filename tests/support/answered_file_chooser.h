#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/model/interfaces/file_chooser.h"

namespace velmora::testing {

// The file dialogs answered by the test; an empty answer is a cancelled dialog.
class AnsweredFileChooser final : public FileChooser {
 public:
  std::function<std::optional<std::string>(const std::string& title, const std::string& suggestedName)> saveFile;
  std::function<std::vector<std::string>(const std::string& title, const std::string& filter)> openFiles;
  std::function<std::optional<std::string>(const std::string& title)> openFile;

  std::optional<std::string> chooseSaveFile(QWidget*, const std::string& title, const std::string& suggestedName,
                                            const std::string&) override {
    return saveFile ? saveFile(title, suggestedName) : std::nullopt;
  }
  std::vector<std::string> chooseOpenFiles(QWidget*, const std::string& title, const std::string& filter) override {
    return openFiles ? openFiles(title, filter) : std::vector<std::string>{};
  }
  std::optional<std::string> chooseOpenFile(QWidget*, const std::string& title, const std::string&) override {
    return openFile ? openFile(title) : std::nullopt;
  }
};

// Puts a stand-in behind the container's file chooser, before its first read, and gives it.
inline AnsweredFileChooser& answerFileDialogs(StateContainer& container) {
  auto chooser = std::make_shared<AnsweredFileChooser>();
  container.override(fileChooserProvider, [chooser](Ref&) -> std::shared_ptr<FileChooser> { return chooser; });
  return *chooser;
}

}  // namespace velmora::testing
