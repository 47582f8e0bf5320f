#pragma once

#include <optional>
#include <string>

#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"

namespace velmora {

class BrainstormLibrary;

// The library's "Import…" and "Export…" entries. Each asks for files through the transfer
// chooser and reports in a transient message over the library's window, while the library is
// still shown; a cancelled dialog shows nothing.

// Imports the picked files below the folder (none: the root) and opens the last brainstorm.
void runImport(BrainstormLibrary& library, const std::optional<std::string>& targetFolderId);
void exportFolderFromLibrary(BrainstormLibrary& library, const Folder& folder);
void exportBrainstormFromLibrary(BrainstormLibrary& library, const Brainstorm& brainstorm);

}  // namespace velmora
