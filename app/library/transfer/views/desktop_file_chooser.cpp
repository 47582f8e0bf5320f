/*
 * Fills the save and open hooks of the shared transfer chooser with lambdas that run Qt's file
 * dialogs over the active window, turning std::string into QString on the way in and back on the
 * way out.
 */
#include "app/library/transfer/views/desktop_file_chooser.h"

#include <QApplication>
#include <QFileDialog>

#include "app/library/transfer/transfer_file_chooser.h"
#include "app/ui/widgets/file_dialog_start.h"

namespace velmora {

void useDesktopFileDialogs() {
  TransferFileChooser& chooser = transferFileChooser();
  chooser.saveFile = [](const std::string& title, const std::string& suggestedName,
                        const std::string& filter) -> std::optional<std::string> {
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QString::fromStdString(title),
        fileDialogStartFolder() + "/" + QString::fromStdString(suggestedName), QString::fromStdString(filter));
    // Qt gives an empty path when the dialog is cancelled; the caller gets that as no value.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
  };
  chooser.openFiles = [](const std::string& title, const std::string& filter) {
    std::vector<std::string> paths;
    // Cancelling yields an empty list, so the loop adds nothing and the caller receives no paths.
    for (const QString& path : QFileDialog::getOpenFileNames(QApplication::activeWindow(), QString::fromStdString(title),
                                                            fileDialogStartFolder(), QString::fromStdString(filter))) {
      paths.push_back(path.toStdString());
    }
    return paths;
  };
}

}  // namespace velmora
