#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

class StateContainer;

// Counts the export, asks for a target through the container's file chooser and writes the
// brainstorm's export zip there. None when the dialog was cancelled; throws std::runtime_error with the reason when the export fails.
std::optional<std::string> exportBrainstorm(StateContainer& container, const Brainstorm& brainstorm,
                                            const std::vector<MindMapNode>& nodes);

// The same for a folder with everything below it, out of the current space's folders and brainstorms.
std::optional<std::string> exportFolder(StateContainer& container, const std::vector<Folder>& folders,
                                        const std::vector<Brainstorm>& brainstorms, const Folder& folder,
                                        const std::vector<MindMapNode>& nodes);

// Replaces the file at `path` only once all bytes are on disk, so a failed write leaves a file
// that was there before untouched. Throws std::runtime_error with the reason.
void writeExportFile(const std::string& path, const QByteArray& bytes);

}  // namespace velmora
