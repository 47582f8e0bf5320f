/*
 * Picks the start folder afresh on each call, checking that Documents really exists because Qt may
 * name a missing folder.
 */
#include "app/ui/widgets/file_dialog_start.h"

#include <QDir>
#include <QStandardPaths>

namespace velmora {

QString fileDialogStartFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents;
  return QDir::homePath();
}

}  // namespace velmora
