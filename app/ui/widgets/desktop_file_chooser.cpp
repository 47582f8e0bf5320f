/*
 * Implements the file chooser interface with Qt's static file dialogs and registers it as the
 * container's provider override. Each call blocks until the user answers, converts between
 * standard and Qt strings, and returns the chosen paths. Cancelling gives no value for the
 * single-file calls and an empty list for the multi-file one.
 */
#include "app/ui/widgets/desktop_file_chooser.h"

#include <QApplication>
#include <QFileDialog>
#include <memory>

#include "app/model/interfaces/file_chooser.h"
#include "app/ui/widgets/file_dialog_start.h"

namespace velmora {

namespace {

class DesktopFileChooser final : public FileChooser {
 public:
  std::optional<std::string> chooseSaveFile(QWidget* parent, const std::string& title, const std::string& suggestedName,
                                            const std::string& filter) override {
    // Joining the folder and the suggested name makes the dialog open in that folder with the name
    // already filled in.
    const QString path = QFileDialog::getSaveFileName(
        owner(parent), QString::fromStdString(title),
        fileDialogStartFolder() + "/" + QString::fromStdString(suggestedName), QString::fromStdString(filter));
    // Qt reports a cancelled dialog as an empty path.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
  }
  std::vector<std::string> chooseOpenFiles(QWidget* parent, const std::string& title,
                                           const std::string& filter) override {
    std::vector<std::string> paths;
    for (const QString& path : QFileDialog::getOpenFileNames(owner(parent), QString::fromStdString(title),
                                                            fileDialogStartFolder(), QString::fromStdString(filter))) {
      paths.push_back(path.toStdString());
    }
    return paths;
  }
  std::optional<std::string> chooseOpenFile(QWidget* parent, const std::string& title,
                                            const std::string& filter) override {
    const QString path = QFileDialog::getOpenFileName(owner(parent), QString::fromStdString(title),
                                                      fileDialogStartFolder(), QString::fromStdString(filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
  }

 private:
  // Without a parent the dialog belongs to the active window, so it is modal to it. When no window
  // is active either, this is null and the dialog has no owner.
  static QWidget* owner(QWidget* parent) { return parent != nullptr ? parent : QApplication::activeWindow(); }
};

}  // namespace

void linkDesktopFileChooser(StateContainer& container) {
  // The factory ignores its Ref, so the chooser depends on no other provider.
  container.override(fileChooserProvider,
                     [](Ref&) -> std::shared_ptr<FileChooser> { return std::make_shared<DesktopFileChooser>(); });
}

}  // namespace velmora
