#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/model/interfaces/unlinked_interface.h"

class QWidget;

namespace velmora {

// Where a feature asks the user for files (export targets, imports, the profile picture, a
// node's image). The shell links the desktop's dialogs; tests put their answers in. `parent`
// is the widget the dialog belongs to, none for the active window; `filter` is a dialog filter
// such as "Images (*.png *.jpg)". Paths are UTF-8.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The path to write to, starting from `suggestedName`; none when cancelled.
  virtual std::optional<std::string> chooseSaveFile(QWidget* parent, const std::string& title,
                                                    const std::string& suggestedName, const std::string& filter) = 0;
  // The picked files; empty when cancelled.
  virtual std::vector<std::string> chooseOpenFiles(QWidget* parent, const std::string& title,
                                                   const std::string& filter) = 0;
  // One picked file; none when cancelled.
  virtual std::optional<std::string> chooseOpenFile(QWidget* parent, const std::string& title,
                                                    const std::string& filter) = 0;
};

// Every question answers as a cancelled dialog; see unlinked_interface.h.
class UnlinkedFileChooser final : public FileChooser {
 public:
  std::optional<std::string> chooseSaveFile(QWidget*, const std::string&, const std::string&,
                                            const std::string&) override {
    warning_.warnOnce();
    return std::nullopt;
  }
  std::vector<std::string> chooseOpenFiles(QWidget*, const std::string&, const std::string&) override {
    warning_.warnOnce();
    return {};
  }
  std::optional<std::string> chooseOpenFile(QWidget*, const std::string&, const std::string&) override {
    warning_.warnOnce();
    return std::nullopt;
  }

 private:
  UnlinkedWarning warning_{"FileChooser"};
};

// The shell puts the desktop's dialogs here (linkDesktopFileChooser).
inline const Provider<std::shared_ptr<FileChooser>> fileChooserProvider{
    [](Ref&) -> std::shared_ptr<FileChooser> { return std::make_shared<UnlinkedFileChooser>(); }};

inline FileChooser& fileChooser(StateContainer& container) { return *container.read(fileChooserProvider); }

}  // namespace velmora
