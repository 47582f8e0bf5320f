#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/library/transfer/import_batch.h"

namespace velmora {

// "brainstorm_images" in the user's Documents folder, where imported images go.
std::string importedImagesFolder();

// The new nodes of one imported brainstorm: fresh ids with parents and links remapped (links to
// nodes outside the file are dropped) and each image written as a new file in `imagesFolder`.
// An image file is always created new, never written through an existing file or link.
// Names carry `nowMs` (default: the current time). Throws std::runtime_error when an image
// cannot be written.
std::vector<MindMapNode> buildImportedNodes(const ImportedBrainstorm& imported, const std::string& brainstormId,
                                            const std::string& imagesFolder,
                                            std::optional<std::int64_t> nowMs = std::nullopt);

// Creates the batch's folders and brainstorms in the current space below the target (none: the
// root), each through its list holder. Folders are always new; paths repeated within the batch
// share one. A failure while creating ends the import there and reaches the caller.
ImportResult importIntoFolder(StateContainer& container, const ImportBatch& batch,
                              const std::optional<std::string>& targetFolderId);

}  // namespace velmora
