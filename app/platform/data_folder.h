#pragma once

#include <string>

namespace velmora {

// The folder that holds the log, the lock, the account files and the profiles. Computed anew on
// every call, never cached: `VELMORA_DATA_DIR` when set and not empty (taken as it stands), else
// the per-user application data folder followed by "Velmora" and "data".
//   Windows: APPDATA (even when empty), else USERPROFILE, else ".".
//   Linux:   XDG_DATA_HOME when absolute, else HOME/.local/share when HOME is set, else ".".
std::string resolveDataFolder();

}  // namespace velmora
