#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "app/data/records/brainstorm.h"
#include "app/data/records/date_time.h"
#include "app/data/records/folder.h"
#include "app/data/records/mind_map_node.h"

namespace velmora {

// The brainstorm file: its fields, its nodes and every image file its nodes name, each embedded
// once as Base64. Paths that name no file (such as "bild:" references) stay only in the nodes.
// Throws std::runtime_error when an existing image file cannot be read.
std::string brainstormFileJson(const Brainstorm& brainstorm, const std::vector<MindMapNode>& nodes,
                               const DateTime& exportedAt);

// The compact manifest that heads every export zip; `type` is "brainstorm" or "folder".
std::string manifestEntry(const std::string& type, const std::string& name, const DateTime& exportedAt);

QByteArray brainstormExportZip(const Brainstorm& brainstorm, const std::vector<MindMapNode>& nodes,
                               const DateTime& exportedAt);

// The folder with every folder and brainstorm below it; a cycle of parent links ends where it
// meets a folder already written.
QByteArray folderExportZip(const std::vector<Folder>& folders, const std::vector<Brainstorm>& brainstorms,
                           const Folder& folder, const std::vector<MindMapNode>& nodes, const DateTime& exportedAt);

}  // namespace velmora
