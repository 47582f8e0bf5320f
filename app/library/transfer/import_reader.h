#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/library/transfer/import_batch.h"

class QIODevice;

namespace velmora {

class FileChooser;

// What one import takes in at most. Bytes are counted as they are inflated (never from the
// sizes a zip declares), and a parse is bounded by what it builds, not only by the bytes it
// reads, so a crafted file cannot exhaust memory or time.
struct ImportLimits {
  std::int64_t maxEntries = 10'000;
  // One brainstorm file with its images embedded as Base64: thousands of nodes take a few MiB,
  // which leaves room for several photos.
  std::int64_t maxEntryBytes = 64LL * 1024 * 1024;
  std::int64_t maxTotalBytes = 1024LL * 1024 * 1024;

  // What the parse of one brainstorm file may build.
  int maxJsonDepth = 32;
  std::int64_t maxJsonValues = 1'000'000;
  std::int64_t maxStringBytes = 48LL * 1024 * 1024;
  std::int64_t maxNodes = 20'000;

  // What one archive may create.
  std::int64_t maxBrainstorms = 5'000;
  std::int64_t maxFolders = 5'000;
  std::int64_t maxFolderDepth = 64;
};

// Throws ImportFormatError with a plain reason when the text is not a brainstorm file, any
// member has the wrong type (images included) or the file passes a limit of the parse, so
// nothing is created from a broken file.
ImportedBrainstorm parseBrainstormFile(std::string_view jsonText, const ImportLimits& limits = {});

// Adds the zip's brainstorm files and folders to the batch. An entry that cannot be read, or
// whose name the import cannot use, is listed in `errors` (when given) and skipped; an archive
// that cannot be opened or passes the limits throws ImportFormatError. Counts and depth are
// checked before anything is added; the byte total ends the archive where it is passed,
// keeping what was added before.
void readZipImport(const QByteArray& zipBytes, ImportBatch& batch, std::vector<std::string>* errors,
                   const ImportLimits& limits = {});
void readZipImport(QIODevice& zipDevice, ImportBatch& batch, std::vector<std::string>* errors,
                   const ImportLimits& limits = {});

// Reads every path into one batch; a file that fails is listed as "<file name>: <reason>".
// Touches no holder, so it may run on a worker thread.
ImportBatch readImportFiles(const std::vector<std::string>& paths, std::vector<std::string>* errors,
                            const ImportLimits& limits = {});

// Asks for the files to import through the chooser's open dialog; empty when cancelled.
std::vector<std::string> pickImportPaths(FileChooser& chooser);

// The name parts of a zip entry that name folders or files: no empty, hidden, "." or ".." part,
// and no metadata folder.
std::vector<std::string> zipPathParts(std::string_view entryName);

// True for the extensions of picture types (png, jpg, jpeg, gif, webp, bmp, heic, heif), in
// any case; the only files an import writes into the images folder.
bool isImageExtension(std::string_view extension);

}  // namespace velmora
