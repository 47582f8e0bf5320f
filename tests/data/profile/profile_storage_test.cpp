#include "app/data/profile/profile_storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/data/adapters/record_adapters.h"
#include "app/data/adapters/stored_record.h"
#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/data/records/task.h"
#include "app/data/store/box.h"
#include "app/data/store/box_file.h"
#include "app/data/store/cask.h"
#include "app/platform/instance_lock.h"
#include "app/platform/log_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

class ProfileStorageTest : public TempDataFolderTest {
 protected:
  ~ProfileStorageTest() override { closeProfileStorage(); }

  static store::Cask& cask() { return store::Cask::instance(); }

  // The names of the files in a folder that end in the suffix.
  static std::set<std::string> filesEndingIn(const std::string& folder, const std::string& suffix) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(suffix)) names.insert(name);
    }
    return names;
  }

  static std::set<std::string> boxFiles(const std::string& suffix) {
    std::set<std::string> names;
    for (std::string_view box : kProfileBoxNames) names.insert(std::string(box) + suffix);
    return names;
  }

  static std::vector<std::shared_ptr<store::Box>> openBoxes() {
    std::vector<std::shared_ptr<store::Box>> boxes;
    for (std::string_view name : kProfileBoxNames) {
      if (std::shared_ptr<store::Box> box = cask().findOpenBox(name)) boxes.push_back(box);
    }
    return boxes;
  }

  static Event event(const std::string& id) {
    return Event({.id = id, .title = "Review", .description = std::nullopt,
                  .startDate = DateTime::fromMillisecondsSinceEpoch(0, true),
                  .endDate = DateTime::fromMillisecondsSinceEpoch(3600000, true),
                  .startTime = std::nullopt, .endTime = std::nullopt, .category = "work",
                  .colorIndex = 1, .isAllDay = false});
  }

  static std::string titleIn(const std::shared_ptr<store::Box>& box, const std::string& id) {
    const auto stored = storedRecord<Event>(box->getValue(id));
    return stored ? stored->title() : "(none)";
  }
};

TEST_F(ProfileStorageTest, OpeningCreatesTheFolderAndOpensTheThirteenBoxes) {
  openProfileStorage("p1");
  const std::string folder = profileFolderPath("p1");
  EXPECT_EQ(folder, dataFolder.path() + "/profiles/p1");

  for (const std::string& created : {dataFolder.file("profiles"), folder}) {
    struct stat info {};
    ASSERT_EQ(::stat(created.c_str(), &info), 0) << created;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << created;
  }
  EXPECT_EQ(filesEndingIn(folder, ".cask"), boxFiles(".cask"));
  EXPECT_EQ(filesEndingIn(folder, ".lock"), boxFiles(".lock"));

  // Each box holds its record kind; ai_config and ui_state hold any values.
  EXPECT_NO_THROW(cask().openedBox("events", storedType<Event>()));
  EXPECT_NO_THROW(cask().openedBox("tasks", storedType<Task>()));
  EXPECT_NO_THROW(cask().openedBox("categories", storedType<Category>()));
  EXPECT_NO_THROW(cask().openedBox("ui_state"));
  EXPECT_NO_THROW(cask().openedBox("ai_config"));
  for (const std::shared_ptr<store::Box>& box : openBoxes()) {
    EXPECT_EQ(fs::path(box->file().path()).parent_path(), fs::path(folder)) << box->name();
  }

  closeProfileStorage();
  EXPECT_THAT(filesEndingIn(folder, ".lock"), IsEmpty());
  EXPECT_EQ(filesEndingIn(folder, ".cask"), boxFiles(".cask"));
  EXPECT_THAT(openBoxes(), IsEmpty());
}

TEST_F(ProfileStorageTest, ReopeningTheOpenProfileDoesNothingAndClosingForgetsIt) {
  openProfileStorage("p1");
  const std::vector<std::shared_ptr<store::Box>> before = openBoxes();
  ASSERT_EQ(before.size(), kProfileBoxNames.size());
  before[0]->putValue("e1", storedValue(event("e1")));

  openProfileStorage("p1");
  EXPECT_EQ(openBoxes(), before);  // the same open boxes: nothing closed or read again
  for (const std::shared_ptr<store::Box>& box : before) EXPECT_TRUE(box->isOpen());

  // Once closed, the same profile opens anew and reads its files.
  closeProfileStorage();
  openProfileStorage("p1");
  const std::shared_ptr<store::Box> events = cask().openedBox("events", storedType<Event>());
  EXPECT_NE(events, before[0]);
  EXPECT_EQ(titleIn(events, "e1"), "Review");
}

TEST_F(ProfileStorageTest, SwitchingClosesTheOldProfilesBoxesFirst) {
  openProfileStorage("a");
  const std::vector<std::shared_ptr<store::Box>> ofA = openBoxes();
  ofA[0]->putValue("e1", storedValue(event("e1")));

  openProfileStorage("b");
  for (const std::shared_ptr<store::Box>& box : ofA) EXPECT_FALSE(box->isOpen()) << box->name();
  EXPECT_THAT(filesEndingIn(profileFolderPath("a"), ".lock"), IsEmpty());
  const std::shared_ptr<store::Box> events = cask().openedBox("events", storedType<Event>());
  EXPECT_EQ(fs::path(events->file().path()).parent_path(), fs::path(profileFolderPath("b")));
  EXPECT_TRUE(events->isBoxEmpty());

  // The old profile is closed before the new one's folder is made: when that fails, no box
  // of the old profile is left open.
  writeFile(profileFolderPath("c"), "a file where the folder should be");
  EXPECT_THROW(openProfileStorage("c"), std::exception);
  EXPECT_THAT(openBoxes(), IsEmpty());
  EXPECT_THAT(filesEndingIn(profileFolderPath("b"), ".lock"), IsEmpty());

  // The failed open left no profile marked open, so "b" opens again.
  openProfileStorage("b");
  EXPECT_EQ(openBoxes().size(), kProfileBoxNames.size());
}

TEST_F(ProfileStorageTest, AFailedOpenLeavesNoBoxForTheNextProfile) {
  // tags.cask is a folder in profile "a", so its ninth box cannot open.
  fs::create_directories(fs::path(profileFolderPath("a")) / "tags.cask");
  EXPECT_THROW(openProfileStorage("a"), std::exception);

  openProfileStorage("b");
  for (const std::shared_ptr<store::Box>& box : openBoxes()) {
    EXPECT_EQ(fs::path(box->file().path()).parent_path(), fs::path(profileFolderPath("b"))) << box->name();
  }
  EXPECT_THAT(filesEndingIn(profileFolderPath("a"), ".lock"), IsEmpty());
}

TEST_F(ProfileStorageTest, LegacyBoxFilesMoveIntoANewProfile) {
  // An old layout: box files right in the data folder, written by a store of their own.
  {
    store::Cask legacy;
    registerAdaptersWith(legacy);
    legacy.init(dataFolder.path());
    legacy.openBox("events", storedType<Event>())->putValue("e1", storedValue(event("e1")));
    legacy.openBox("tags");
  }
  writeFile(dataFolder.file("events.lock"), "");
  writeFile(dataFolder.file("events.caskc"), "left from a compaction");
  writeFile(dataFolder.file("notes.cask"), "not a box of a profile");
  writeFile(dataFolder.file("notes.lock"), "");
  fs::create_directory(dataFolder.file("stats.cask"));  // not a plain file
  // The running process holds the single-instance lock in the data folder.
  ASSERT_TRUE(acquireInstanceLock(dataFolder.path()));

  openProfileStorage("p1");
  const std::string folder = profileFolderPath("p1");
  EXPECT_EQ(titleIn(cask().openedBox("events", storedType<Event>()), "e1"), "Review");
  EXPECT_EQ(filesEndingIn(dataFolder.path(), ".cask"), (std::set<std::string>{"notes.cask", "stats.cask"}));
  EXPECT_EQ(filesEndingIn(dataFolder.path(), ".caskc"), std::set<std::string>{"events.caskc"});
  EXPECT_EQ(filesEndingIn(dataFolder.path(), ".lock"), (std::set<std::string>{"notes.lock", "velmora.lock"}));
  EXPECT_FALSE(fs::exists(fs::path(folder) / "velmora.lock"));
  // The lock is still held on its file: another process cannot take it.
  EXPECT_EQ(runInChildProcess([&] { return acquireInstanceLock(dataFolder.path()) ? 1 : 0; }), 0);
}

TEST_F(ProfileStorageTest, NothingMovesIntoAProfileThatHasBoxFiles) {
  fs::create_directories(profileFolderPath("p1"));
  writeFile(fs::path(profileFolderPath("p1")).append("old.cask").string(), "");
  writeFile(dataFolder.file("events.cask"), "");
  writeFile(dataFolder.file("tasks.lock"), "");

  moveLegacyBoxFiles(profileFolderPath("p1"));
  EXPECT_TRUE(fs::exists(dataFolder.file("events.cask")));
  EXPECT_TRUE(fs::exists(dataFolder.file("tasks.lock")));
  EXPECT_THAT(filesEndingIn(profileFolderPath("p1"), ".cask"), UnorderedElementsAreArray({"old.cask"}));
}

// Each file the program keeps in its data folder, replaced by a link to a file of the user's
// outside it: a start (log, instance lock, the profile's boxes) and a close leave that file as it
// was. A box reached through a link does not open; the rest of the start goes on.
TEST_F(ProfileStorageTest, ALinkInPlaceOfItsOwnFileIsNeverWrittenThrough) {
  std::vector<std::string> ownFiles = {"velmora.lock", "velmora.log", "profiles/p/tasks.lock"};
  for (std::string_view box : kProfileBoxNames) ownFiles.push_back("profiles/p/" + std::string(box) + ".cask");
  const fs::path outside = dataFolder.path() + "-outside";  // a folder of the user's
  fs::create_directory(outside);
  const std::string usersFile = (outside / "letter.txt").string();
  for (const std::string& own : ownFiles) {
    SCOPED_TRACE(own);
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder.path())) fs::remove_all(entry.path());
    // Long enough that a frame read from it would pass for no box file.
    const std::string letter = "Dear reader,\n" + std::string(300, 'x');
    writeFile(usersFile, letter);
    const fs::path link = fs::path(dataFolder.path()) / own;
    fs::create_directories(link.parent_path());
    fs::create_symlink(usersFile, link);

    const int opened = runInChildProcess([&] {
      openLogFile(dataFolder.path());
      logInfo("a line for the log");
      acquireInstanceLock(dataFolder.path());
      int result = 0;
      try {
        openProfileStorage("p");
        cask().openedBox("ui_state")->putValue("k", 1);
      } catch (const std::exception&) {
        result = 1;
      }
      closeProfileStorage();
      return result;
    });
    EXPECT_EQ(opened, own.starts_with("profiles/") ? 1 : 0) << "1: the profile did not open";
    EXPECT_EQ(readFile(usersFile), letter);
    EXPECT_TRUE(fs::is_symlink(link));
  }
  fs::remove_all(outside);
}

// One flipped bit in the first frame of a box: the records behind it are kept, the damaged bytes
// lie beside the box, and whoever tells the user hears of it once, with where the copy lies.
TEST_F(ProfileStorageTest, ADamagedFirstFrameKeepsTheLaterRecordsAndIsToldOnce) {
  std::vector<std::vector<store::DamageReport>> told;
  setProfileDamageListener([&](const std::vector<store::DamageReport>& reports) { told.push_back(reports); });
  openProfileStorage("p");
  for (int i = 0; i < 20; ++i) {
    const std::string id = "e" + std::to_string(i);
    cask().findOpenBox("events")->putValue(id, storedValue(event(id)));
  }
  closeProfileStorage();
  const std::string events = dataFolder.file("profiles/p/events.cask");
  std::string bytes = readFile(events);
  bytes[8] ^= 0x04;
  writeFile(events, bytes);

  openProfileStorage("p");
  EXPECT_EQ(cask().findOpenBox("events")->length(), 19u);
  EXPECT_EQ(titleIn(cask().findOpenBox("events"), "e19"), "Review");
  ASSERT_EQ(told.size(), 1u);
  ASSERT_EQ(told[0].size(), 1u);
  EXPECT_EQ(told[0][0].framesLost, 1);
  EXPECT_TRUE(fs::exists(events + ".damaged"));
  EXPECT_EQ(damagedRecordsMessage(told[0]), "Some events could not be read because their file was damaged. "
                                            "A copy of the damaged part is kept in " + events + ".damaged.");

  closeProfileStorage();
  openProfileStorage("p");
  EXPECT_EQ(told.size(), 1u) << "told again about a box that is whole now";
  setProfileDamageListener(nullptr);
}

}  // namespace
}  // namespace velmora::testing
