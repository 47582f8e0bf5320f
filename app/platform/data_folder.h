#pragma once

#include <string>

namespace velmora {

// The folder that holds the log, the lock, the account files and the profiles. Computed anew on
// every call, never cached: `VELMORA_DATA_DIR` when set and not empty (taken as it stands), else
// the per-user application data folder followed by "Velmora" and "data".
//   Windows: APPDATA (even when empty), else USERPROFILE, else ".".
//   Linux:   XDG_DATA_HOME when absolute, else HOME/.local/share when HOME is set, else ".".
std::string resolveDataFolder();

// The folder for caches kept beside the data folder (downloaded pictures and the like): the
// default data folder's parent ("<per-user application data>/Velmora"), or the data folder itself
// when `VELMORA_DATA_DIR` chose it, so tests and portable runs leave nothing outside it.
std::string resolveSupportFolder();

}  // namespace velmora
