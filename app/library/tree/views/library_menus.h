#pragma once

#include <QPoint>

#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"

class QMenu;

namespace velmora {

class BrainstormLibrary;

// The library's popup menus, opened at a global point; they return the shown menu, which
// deletes itself when closed. A chosen entry acts only while the library still exists.

// creationOnly: the row's add button, which offers the creation entries alone.
QMenu* showFolderMenu(BrainstormLibrary& library, const Folder& folder, const QPoint& at, bool creationOnly = false);
QMenu* showBrainstormEntryMenu(BrainstormLibrary& library, const Brainstorm& brainstorm, const QPoint& at);
// The "New…" button of the panel's brainstorm area; at: 4 px below the button.
QMenu* showBrainstormNewMenu(BrainstormLibrary& library, const QPoint& at);

}  // namespace velmora
