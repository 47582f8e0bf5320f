/*
 * Tests the store's bookkeeping of open boxes: lookup by lower-cased name, the value type a box
 * was opened with, closing, the lock file and the folder new boxes go to. The fixture's store
 * works on the folder "profile"; some tests add a second store, either without a folder or on the
 * same one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/data/store/box_file.h"
#include "app/data/store/cask_error.h"
#include "tests/data/store/box_test_support.h"
#include "tests/support/temp_data_folder.h"

namespace velmora::store {
namespace {

using testing::Item;
using testing::errorOf;
using testing::TestCask;

// Serves only as a value type that differs from Item; no instance is stored, so it needs no
// adapter.
struct Other : CaskObject {};

class CaskTest : public velmora::testing::TempDataFolderTest {
 protected:
  // Also called while the member below is initialised, which works because the base class with
  // dataFolder is constructed first.
  std::string folder() const { return dataFolder.file("profile"); }
  TestCask cask{folder()};
};

TEST_F(CaskTest, BoxNamesAreLowerCased) {
  auto box = cask.openBox<Item>("Events");
  EXPECT_EQ(box->name(), "events");
  EXPECT_EQ(box->file().path(), folder() + "/events.cask");
  EXPECT_TRUE(cask.isBoxOpen("EVENTS"));
  EXPECT_EQ(cask.openedBox<Item>("eVeNtS"), box);
  EXPECT_EQ(cask.openBox<Item>("events"), box);  // the open box itself, file untouched
}

TEST_F(CaskTest, ValueTypesAndMissingBoxesAreRefusedWithTheirMessages) {
  cask.openBox<Item>("tasks");
  // The message gives the type the box was opened with, not the one asked for, and the lower-cased
  // name even when "Tasks" is requested.
  const std::string wrongType = "The box \"tasks\" is already open and of type Box<Item>.";
  EXPECT_EQ(errorOf([&] { cask.openedBox<Other>("tasks"); }), wrongType);
  EXPECT_EQ(errorOf([&] { cask.openBox<Other>("Tasks"); }), wrongType);
  EXPECT_EQ(errorOf([&] { cask.openedBox("boards"); }), "Box not found. Did you forget to call Cask.openBox()?");
  cask.openBox("ui_state");
  EXPECT_EQ(errorOf([&] { cask.openedBox<Item>("ui_state"); }),
            "The box \"ui_state\" is already open and of type Box<dynamic>.");

  Cask uninitialised;
  EXPECT_EQ(errorOf([&] { uninitialised.openBox("x"); }),
            "You need to initialize Cask or provide a path to store the box.");
  // Asking whether a box is open needs no folder, unlike opening one.
  EXPECT_FALSE(uninitialised.isBoxOpen("x"));
}

TEST_F(CaskTest, CloseAllClosesEveryBoxAndForgetsIt) {
  Cask().closeAll();  // nothing open: nothing to do
  auto first = cask.openBox("first");
  auto second = cask.openBox("second");
  first->putValue("k", 1);
  cask.closeAll();
  // The shared pointers keep the closed boxes alive, so calls on them reach the box and raise an
  // error.
  EXPECT_EQ(errorOf([&] { first->getValue("k"); }), "Box has already been closed.");
  EXPECT_EQ(errorOf([&] { second->putValue("k", 1); }), "Box has already been closed.");
  EXPECT_EQ(errorOf([&] { cask.openedBox("first"); }), "Box not found. Did you forget to call Cask.openBox()?");
  EXPECT_FALSE(std::filesystem::exists(folder() + "/first.lock"));

  auto reopened = cask.openBox("first");  // a new box on the same file
  EXPECT_NE(reopened, first);
  // The 1 put before closeAll comes back from the file, as this box is a new object.
  EXPECT_EQ(reopened->getValue("k"), Value(1));
}

TEST_F(CaskTest, AFailedOpenLeavesNoBoxAndAnotherFolderKeepsOpenBoxesOnTheirFiles) {
  // A second store on the same folder holds the lock of "held", so the fixture's store cannot open
  // that box.
  TestCask holder(folder());
  holder.openBox("held");
  EXPECT_THROW(cask.openBox("held"), std::system_error);
  EXPECT_FALSE(cask.isBoxOpen("held"));
  EXPECT_TRUE(std::filesystem::exists(folder() + "/held.lock"));  // the holder's lock stays

  auto box = cask.openBox("kept");
  // A second init changes the folder for boxes opened afterwards: "kept" goes on writing in
  // "profile", while "fresh" is created in "second".
  cask.init(dataFolder.file("second"));
  box->putValue("k", 1);
  EXPECT_EQ(box->file().path(), folder() + "/kept.cask");
  EXPECT_EQ(cask.openBox("fresh")->file().path(), dataFolder.file("second") + "/fresh.cask");
}

}  // namespace
}  // namespace velmora::store
