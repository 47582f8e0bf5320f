#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/library/transfer/import_batch.h"

namespace velmora {

// What one import takes in at most, counted from the bytes actually inflated (never from the
// sizes a zip declares), so a crafted archive cannot exhaust memory.
struct ImportLimits {
  std::int64_t maxEntries = 10'000;
  std::int64_t maxEntryBytes = 256LL * 1024 * 1024;
  std::int64_t maxTotalBytes = 1024LL * 1024 * 1024;
};

// Throws ImportFormatError with a plain reason when the text is not a brainstorm file or any
// member has the wrong type, images included, so nothing is created from a broken file.
ImportedBrainstorm parseBrainstormFile(std::string_view jsonText);

// Adds the zip's brainstorm files and folders to the batch. An entry that cannot be read is
// listed in `errors` (when given) by its last name part and skipped; an archive that cannot be
// opened or passes the limits throws ImportFormatError, keeping what was added before.
void readZipImport(const QByteArray& zipBytes, ImportBatch& batch, std::vector<std::string>* errors,
                   const ImportLimits& limits = {});

// Reads every path into one batch; a file that fails is listed as "<file name>: <reason>".
ImportBatch readImportFiles(const std::vector<std::string>& paths, std::vector<std::string>* errors,
                            const ImportLimits& limits = {});

// Asks for files through the chooser's open dialog and reads them; a cancelled dialog gives an
// empty batch. Files that cannot be read are listed in `errors`.
ImportBatch pickImportFiles(std::vector<std::string>& errors);

// The name parts of a zip entry that name folders or files: no empty, hidden, "." or ".." part,
// and no metadata folder.
std::vector<std::string> zipPathParts(std::string_view entryName);

}  // namespace velmora
