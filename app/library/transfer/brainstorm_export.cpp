/*
 * Runs an export from the save dialog to the finished file. The archive is built in memory before
 * the target is opened, so an image that can't be read ends the export with the target untouched.
 * An exception passes through to the caller, while a cancelled dialog gives an empty result.
 */
#include "app/library/transfer/brainstorm_export.h"

#include <QSaveFile>
#include <QString>
#include <stdexcept>

#include "app/library/transfer/export_archive.h"
#include "app/library/transfer/export_names.h"
#include "app/model/interfaces/file_chooser.h"
#include "app/model/usage/usage_counter.h"

namespace velmora {
namespace {

constexpr const char* kExportFilter = "Velmora (*.velmora)";

// The suggested name is sanitised, since a brainstorm called "A/B" would otherwise read as a
// folder and a file; it is offered as "A_B.velmora".
std::optional<std::string> askForTarget(StateContainer& container, const std::string& title, const std::string& name) {
  trackUsage(container, "action.export");  // counted before the dialog, so a cancelled export counts too
  return fileChooser(container).chooseSaveFile(nullptr, title, sanitizeFileName(name) + ".velmora", kExportFilter);
}

}  // namespace

void writeExportFile(const std::string& path, const QByteArray& bytes) {
  QSaveFile file(QString::fromStdString(path));
  // Unbuffered, so a short write shows here: a buffered flush can stop part-way (a full disk, a
  // file size limit) and still let the commit replace the old file with a truncated one.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw std::runtime_error(file.errorString().toStdString());
  // One write may take only part of the bytes, so the rest is offered again from `done`. An empty
  // array skips the loop and commits an empty file.
  for (qint64 done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    // Zero counts as a failure too, or the loop would never end.
    if (written <= 0) {
      // Copied before cancelling, so the message still tells of the write that failed.
      const auto reason = file.errorString().toStdString();
      file.cancelWriting();
      throw std::runtime_error(reason);
    }
    done += written;
  }
  if (!file.commit()) throw std::runtime_error(file.errorString().toStdString());
}

std::optional<std::string> exportBrainstorm(StateContainer& container, const Brainstorm& brainstorm,
                                            const std::vector<MindMapNode>& nodes) {
  const auto chosen = askForTarget(container, "Export brainstorm", brainstorm.name());
  if (!chosen) return std::nullopt;
  // The user may have typed another name in the dialog: "plan" becomes "plan.velmora", and that
  // path is the one returned.
  const auto path = ensureExportExtension(*chosen);
  // The time is taken once, so the manifest, the brainstorm file and the entry times agree.
  writeExportFile(path, brainstormExportZip(brainstorm, nodes, DateTime::now()));
  return path;
}

std::optional<std::string> exportFolder(StateContainer& container, const std::vector<Folder>& folders,
                                        const std::vector<Brainstorm>& brainstorms, const Folder& folder,
                                        const std::vector<MindMapNode>& nodes) {
  const auto chosen = askForTarget(container, "Export folder", folder.name());
  if (!chosen) return std::nullopt;
  const auto path = ensureExportExtension(*chosen);
  writeExportFile(path, folderExportZip(folders, brainstorms, folder, nodes, DateTime::now()));
  return path;
}

}  // namespace velmora
