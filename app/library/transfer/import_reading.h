#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/library/transfer/import_batch.h"

namespace velmora {

// What the reading steps of one import gave: the batch and the files or entries that could
// not be read, as "<name>: <reason>".
struct ImportReadOutcome {
  ImportBatch batch;
  std::vector<std::string> unreadable;
};

// Reads and parses the files on a worker thread, so a large import never holds the window;
// `done` runs on the UI thread afterwards, where the caller stores the records through the
// holders. One reading runs at a time in the process: while one runs this starts nothing and
// returns false. Called on the UI thread only.
bool readImportFilesInBackground(std::vector<std::string> paths,
                                 std::function<void(std::shared_ptr<ImportReadOutcome>)> done);

// True from the start of a reading until its `done` is called.
bool importReadingRuns();

}  // namespace velmora
