/*
 * Switches the process from one profile's boxes to another's and keeps track of which profile is
 * open. An open closes the previous boxes, prepares the folder, brings in box files of the old
 * layout, points the store there, opens the boxes and only then records the id. Damage found on
 * the way is collected into a list that the listener receives and that the message text is built
 * from. The id, the list and the listener live in function-local statics shared by the whole
 * process, without locking.
 */
#include "app/data/profile/profile_storage.h"

#include <algorithm>
#include <utility>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/data/adapters/record_adapters.h"
#include "app/data/adapters/stored_record.h"
#include "app/data/records/app_settings.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/daily_stats.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/space.h"
#include "app/data/records/task.h"
#include "app/data/store/cask.h"
#include "app/platform/data_folder.h"
#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// What each box of kProfileBoxNames holds, in the same order.
const std::array<store::HandledType (*)(), kProfileBoxNames.size()> kProfileBoxValueTypes = {
    &storedType<Event>,      &storedType<Task>,       &storedType<Board>,
    &storedType<MindMapNode>, &storedType<Brainstorm>, &storedType<Folder>,
    &storedType<DailyStats>, &storedType<AppSettings>, &storedType<Label>,
    &storedType<Category>,   &storedType<Space>,      &store::HandledType::of<store::Value>,
    &store::HandledType::of<store::Value>};

// Set only once every box of the profile is open.
std::optional<std::string>& openProfile() {
  static std::optional<std::string> id;
  return id;
}

std::vector<store::DamageReport>& damageReports() {
  static std::vector<store::DamageReport> reports;
  return reports;
}

std::function<void(const std::vector<store::DamageReport>&)>& damageListener() {
  static std::function<void(const std::vector<store::DamageReport>&)> listener;
  return listener;
}

// What the user calls the records of a box.
std::string recordsOfBox(std::string_view box) {
  static const std::array<std::pair<std::string_view, std::string_view>, 13> kinds = {{
      {"events", "events"}, {"tasks", "tasks"}, {"boards", "boards"}, {"mindmap_nodes", "mind map nodes"},
      {"brainstorms", "brainstorms"}, {"brainstorm_folders", "brainstorm folders"}, {"stats", "statistics"},
      {"settings", "settings"}, {"tags", "labels"}, {"categories", "categories"}, {"spaces", "spaces"},
      {"ai_config", "AI settings"}, {"ui_state", "window settings"},
  }};
  for (const auto& [name, kind] : kinds) {
    if (name == box) return std::string(kind);
  }
  // A box missing from the table is named by its own box name, so the message still has a subject.
  return std::string(box);
}

bool isProfileBoxFile(const std::string& fileName) {
  // Both endings have five characters, so the exact length leaves no room for anything between or
  // after: "tasks.cask" has 5 + 5 characters and matches, while "tasks.caskc" and "tasks_old.cask"
  // do not.
  return std::ranges::any_of(kProfileBoxNames, [&](std::string_view box) {
    return fileName.size() == box.size() + 5 && fileName.starts_with(box) &&
           (fileName.ends_with(".cask") || fileName.ends_with(".lock"));
  });
}

}  // namespace

std::string profileFolderPath(std::string_view profileId) {
  return joinPath(joinPath(resolveDataFolder(), "profiles"), profileId);
}

void openProfileStorage(const std::string& profileId) {
  // An empty id equals no profile, so a retry after a failed open runs through all the steps
  // again.
  if (openProfile() == profileId) return;
  closeProfileStorage();
  const std::string folder = profileFolderPath(profileId);
  createFolders(folder);
  // Has to run after the folder exists, because it lists it, and before the boxes are opened, so
  // that they open on the moved files.
  moveLegacyBoxFiles(folder);
  store::Cask::instance().init(folder);
  registerAdapters();
  damageReports().clear();
  openProfileBoxes();
  // Reached only when no box threw. It also precedes the listener call, so a listener that asks
  // for openProfileId gets this profile.
  openProfile() = profileId;
  for (std::string_view name : kProfileBoxNames) {
    const std::shared_ptr<store::Box> box = store::Cask::instance().findOpenBox(name);
    if (box && box->damageAtOpen()) damageReports().push_back(*box->damageAtOpen());
  }
  if (!damageReports().empty() && damageListener()) damageListener()(damageReports());
}

void closeProfileStorage() {
  store::Cask::instance().closeAll();
  openProfile().reset();
  damageReports().clear();
}

void flushProfileStorage() {
  try {
    store::Cask::instance().flushAll();
  } catch (const std::exception& error) {
    logWarning(std::string("Boxen beim Beenden nicht auf die Platte gebracht: ") + error.what());
  }
}

// Hands out the live list, not a copy: the next open or close empties it, so a caller that needs
// the reports longer must copy them.
const std::vector<store::DamageReport>& profileDamageReports() { return damageReports(); }

void setProfileDamageListener(std::function<void(const std::vector<store::DamageReport>&)> listener) {
  damageListener() = std::move(listener);
}

std::string damagedRecordsMessage(const std::vector<store::DamageReport>& reports) {
  if (reports.size() == 1) {
    return "Some " + recordsOfBox(reports.front().box) +
           " could not be read because their file was damaged. A copy of the damaged part is kept in " +
           reports.front().damagedCopy + ".";
  }
  // Two or more reports give this heading and one line each, such as "labels: " and the path of
  // the copy. An empty list would give the heading alone, which is why openProfileStorage checks
  // for reports before calling the listener.
  std::string text = "Some records could not be read because their files were damaged. Copies of the damaged parts are kept:";
  for (const store::DamageReport& report : reports) text += "\n" + recordsOfBox(report.box) + ": " + report.damagedCopy;
  return text;
}

std::optional<std::string> openProfileId() { return openProfile(); }

void openProfileBoxes() {
  store::Cask& cask = store::Cask::instance();
  // One index reads both arrays, so a new box needs its name and its type at the same position. A
  // type left out at the end would leave a null function pointer, which is called here.
  for (std::size_t i = 0; i < kProfileBoxNames.size(); ++i) {
    cask.openBox(kProfileBoxNames[i], kProfileBoxValueTypes[i]());
  }
}

void moveLegacyBoxFiles(const std::string& profileFolder) {
  // One ".cask" file is enough to end the whole move, so files of the old layout never overwrite
  // boxes that the profile already has.
  for (const fs::directory_entry& entry : fs::directory_iterator(profileFolder)) {
    if (entry.path().filename().string().ends_with(".cask")) return;  // it has its own boxes
  }
  // Listed first, then moved, so the renames never race the listing.
  std::vector<fs::path> legacyFiles;
  for (const fs::directory_entry& entry : fs::directory_iterator(resolveDataFolder())) {
    // symlink_status judges the link itself, not its target, so links stay where they are, as
    // folders do.
    if (entry.symlink_status().type() != fs::file_type::regular) continue;
    if (isProfileBoxFile(entry.path().filename().string())) legacyFiles.push_back(entry.path());
  }
  for (const fs::path& file : legacyFiles) {
    // A ".lock" file of the same name in the profile folder is replaced. A failing rename throws
    // and ends the open before the store is pointed at the folder.
    fs::rename(file, joinPath(profileFolder, file.filename().string()));
  }
}

}  // namespace velmora
