#include "app/library/tree/views/library_transfer_actions.h"

#include <QFontMetrics>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <vector>

#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/model/interfaces/file_chooser.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/transfer/brainstorm_export.h"
#include "app/library/transfer/import_into_folder.h"
#include "app/library/transfer/import_reader.h"
#include "app/library/transfer/import_reading.h"
#include "app/library/transfer/import_summary.h"
#include "app/library/tree/views/brainstorm_library.h"
#include "app/platform/log_file.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/toast.h"

namespace velmora {
namespace {

constexpr int kTransferMessageMs = 4000;
constexpr int kTransferMessageMinWidth = 220;
constexpr int kTransferMessagePadding = 40;
constexpr int kTransferMessageWindowMargin = 48;
// The running import's sign stays until its summary replaces it.
constexpr int kImportProgressMs = 60 * 60 * 1000;
constexpr const char* kImportingText = "Importing\u2026";
constexpr const char* kImportRunningText = "An import is still running";

// Paths and lists of unreadable files can be long: the message grows with its text up to the
// window's width and elides the rest in the middle, where a path is least telling.
Toast* showTransferMessage(QWidget& view, const QString& text, int durationMs = kTransferMessageMs) {
  const QFontMetrics metrics(themeFont(FontFace::body, 400, 12));
  const int available = std::max(kTransferMessageMinWidth, view.window()->width() - kTransferMessageWindowMargin);
  const int width = std::clamp(metrics.horizontalAdvance(text) + kTransferMessagePadding, kTransferMessageMinWidth, available);
  return showToast(&view, metrics.elidedText(text, Qt::ElideMiddle, width - kTransferMessagePadding), width, durationMs);
}

// Runs one export and reports its end while the library is still on screen.
template <typename Export>
void reportExport(BrainstormLibrary& library, Export&& runExport) {
  const QPointer<BrainstormLibrary> shown(&library);
  QString message;
  try {
    const std::optional<std::string> path = runExport();
    if (!path) return;
    message = QStringLiteral("Exported: %1").arg(QString::fromStdString(*path));
  } catch (const std::exception& error) {
    message = QStringLiteral("Export failed: %1").arg(QString::fromStdString(error.what()));
  }
  if (shown && shown->isVisible()) showTransferMessage(*shown, message);
}

}  // namespace

void runImport(BrainstormLibrary& library, const std::optional<std::string>& targetFolderId) {
  if (importReadingRuns()) {
    showTransferMessage(library, QString::fromUtf8(kImportRunningText));
    return;
  }
  const std::vector<std::string> paths = pickImportPaths(fileChooser(library.container()));
  if (paths.empty()) return;
  const QPointer<BrainstormLibrary> shown(&library);
  const QPointer<Toast> progress = showTransferMessage(library, QString::fromUtf8(kImportingText), kImportProgressMs);
  const bool started = readImportFilesInBackground(paths, [shown, progress, targetFolderId](
                                                              std::shared_ptr<ImportReadOutcome> outcome) {
    if (progress) {
      progress->hide();
      progress->deleteLater();
    }
    if (!shown) return;
    ImportResult result;
    try {
      result = importIntoFolder(shown->container(), outcome->batch, targetFolderId);
    } catch (const std::exception& error) {
      // A failure while creating ends the import where it is: what was created stays, and as no
      // count would be right, no summary is shown. The log keeps the reason.
      logError("Import failed", error);
      return;
    }
    if (!shown) return;
    // The imported brainstorm opens only from a library still on screen; the summary shows
    // over the window even when the sidebar closed while the files were read.
    if (result.lastBrainstormId && shown->isVisible()) shown->select(*result.lastBrainstormId);
    const std::string summary = importSummaryText(result, outcome->unreadable);
    if (!summary.empty() && shown->window()->isVisible()) showTransferMessage(*shown, QString::fromStdString(summary));
  });
  if (!started) showTransferMessage(library, QString::fromUtf8(kImportRunningText));
}

void exportFolderFromLibrary(BrainstormLibrary& library, const Folder& folder) {
  StateContainer& container = library.container();
  reportExport(library, [&] {
    return exportFolder(container, container.read(brainstormFoldersProvider), container.read(brainstormsProvider), folder,
                        container.read(nodesProvider));
  });
}

void exportBrainstormFromLibrary(BrainstormLibrary& library, const Brainstorm& brainstorm) {
  StateContainer& container = library.container();
  reportExport(library, [&] { return exportBrainstorm(container, brainstorm, container.read(nodesProvider)); });
}

}  // namespace velmora
