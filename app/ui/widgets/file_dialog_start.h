#pragma once

#include <QString>

namespace velmora {

// Where the program's file dialogs open: the user's Documents folder, or the home folder where
// there is none. Never the program's working folder, which means nothing to the user.
QString fileDialogStartFolder();

}  // namespace velmora
