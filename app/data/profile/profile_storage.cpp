#include "app/data/profile/profile_storage.h"

#include <algorithm>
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

bool isProfileBoxFile(const std::string& fileName) {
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
  if (openProfile() == profileId) return;
  closeProfileStorage();
  const std::string folder = profileFolderPath(profileId);
  createFolders(folder);
  moveLegacyBoxFiles(folder);
  store::Cask::instance().init(folder);
  registerAdapters();
  openProfileBoxes();
  openProfile() = profileId;
}

void closeProfileStorage() {
  store::Cask::instance().closeAll();
  openProfile().reset();
}

std::optional<std::string> openProfileId() { return openProfile(); }

void openProfileBoxes() {
  store::Cask& cask = store::Cask::instance();
  for (std::size_t i = 0; i < kProfileBoxNames.size(); ++i) {
    cask.openBox(kProfileBoxNames[i], kProfileBoxValueTypes[i]());
  }
}

void moveLegacyBoxFiles(const std::string& profileFolder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(profileFolder)) {
    if (entry.path().filename().string().ends_with(".cask")) return;  // it has its own boxes
  }
  // Listed first, then moved, so the renames never race the listing.
  std::vector<fs::path> legacyFiles;
  for (const fs::directory_entry& entry : fs::directory_iterator(resolveDataFolder())) {
    if (entry.symlink_status().type() != fs::file_type::regular) continue;
    if (isProfileBoxFile(entry.path().filename().string())) legacyFiles.push_back(entry.path());
  }
  for (const fs::path& file : legacyFiles) {
    fs::rename(file, joinPath(profileFolder, file.filename().string()));
  }
}

}  // namespace velmora
