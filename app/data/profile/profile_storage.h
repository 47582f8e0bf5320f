#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/store/damage_report.h"

namespace velmora {

// The 13 boxes of a profile, in the order in which they are opened. Every box but ai_config
// and ui_state holds one record type; those two hold any values.
inline constexpr std::array<std::string_view, 13> kProfileBoxNames = {
    "events", "tasks",    "boards", "mindmap_nodes", "brainstorms", "brainstorm_folders", "stats",
    "settings", "tags", "categories", "spaces", "ai_config", "ui_state"};

// One profile's boxes are open at a time, in the process's store (store::Cask::instance()).
// All calls are synchronous and made on the UI thread; each completes before it returns.

// Opens the boxes of the profile: nothing happens when it is the open profile already.
// Otherwise every open box is closed first: those of another profile, and those that a
// failed open left behind, so no profile is ever handed another profile's boxes. Creates the profile folder (owner-only), moves the
// box files of the old layout into it, points the store at it, registers the record
// adapters once and opens the 13 boxes. Any failure is raised as it is, and leaves no
// profile marked open (boxes opened before the failing one stay open).
void openProfileStorage(const std::string& profileId);

// Closes every open box, then forgets the open profile. A failing close is raised and the
// profile stays marked open.
void closeProfileStorage();

// Brings every open box's writes to the disk now (the program quits). Never throws: a failure
// is logged.
void flushProfileStorage();

// What opening the profile's boxes cut out of damaged box files, one report per box; empty
// when every file read whole. Set by openProfileStorage, cleared when the profile closes.
const std::vector<store::DamageReport>& profileDamageReports();

// Called once after an open of a profile whose boxes held damage, with its reports, so that
// the window can tell the user; none is called when none is set.
void setProfileDamageListener(std::function<void(const std::vector<store::DamageReport>&)> listener);

// The user's text for such reports: which kinds of records could not all be read, and where
// the damaged copies lie.
std::string damagedRecordsMessage(const std::vector<store::DamageReport>& reports);

// The profile whose boxes are all open; none while none is, and while a profile's boxes are still
// opening or failed to open.
std::optional<std::string> openProfileId();

// Opens the 13 boxes, in their order, in the store's current folder.
void openProfileBoxes();

// Moves the box files that an older layout kept in the data folder into the profile folder,
// unless the profile folder holds a ".cask" file already. Only the ".cask" and ".lock" files
// of the 13 profile boxes move: the single-instance lock "velmora.lock", held by the running
// process, stays, and so do compaction files (".caskc").
void moveLegacyBoxFiles(const std::string& profileFolder);

// The data folder, then "profiles", then the id, joined with the platform's separator.
std::string profileFolderPath(std::string_view profileId);

}  // namespace velmora
