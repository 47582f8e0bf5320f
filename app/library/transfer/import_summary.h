#pragma once

#include <string>
#include <vector>

#include "app/library/transfer/import_batch.h"

namespace velmora {

// What an import reports when it ends: the brainstorms and folders it created and the files it
// could not read, joined with " · "; empty when there is nothing to say.
std::string importSummaryText(const ImportResult& result, const std::vector<std::string>& unreadable);

}  // namespace velmora
