/*
 * Drives the library's export and import through its menus and entry functions, with canned
 * answers in place of the file dialogs, and checks the records, the selection and the toast that
 * result. A test sets the answer first, triggers the action, and for an import waits until the
 * worker's result has been handled on this thread. Each dialog request is also logged, which shows
 * what was asked and that a refused import asks nothing. The last test checks the summary text by
 * itself, without a window.
 */
#include "app/library/tree/views/library_transfer_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/transfer/import_reading.h"
#include "app/library/transfer/import_summary.h"
#include "app/library/tree/views/library_menus.h"
#include "app/library/tree/views/library_row_views.h"
#include "app/ui/widgets/toast.h"
#include "tests/data/repositories/test_records.h"
#include "tests/library/tree/library_view_fixture.h"
#include "tests/support/answered_file_chooser.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

// The library's export and import entries with the file dialogs answered by the test.
class LibraryTransferTest : public testing::LibraryViewTest {
 protected:
  // The dialog answers are installed on the container before any library is shown. Both lambdas
  // hold this fixture and look up the answer when they are called, so a test can change it between
  // two actions.
  void SetUp() override {
    LibraryViewTest::SetUp();
    environment.set("HOME", dataFolder.path());  // imported images go below Documents there
    environment.set("XDG_CONFIG_HOME", std::nullopt);
    testing::AnsweredFileChooser& chooser = testing::answerFileDialogs(*container);
    chooser.saveFile = [this](const std::string& title, const std::string& suggested) -> std::optional<std::string> {
      asked.push_back(title + "|" + suggested);
      return saveAnswer;
    };
    chooser.openFiles = [this](const std::string& title, const std::string& filter) {
      asked.push_back(title + "|" + filter);
      return openAnswer;
    };
  }

  // The library is placed by setGeometry and not by a layout, so it does not follow the window
  // from 280 to 900 pixels and has to be given the new rectangle itself.
  void showWideLibrary() {
    showLibrary();
    window->resize(900, 520);
    library->setGeometry(window->rect());
    settle();
  }

  // Finds the row view by folder name; the first match wins. It returns null if no such row is
  // shown, for example inside a collapsed folder, and the caller passes the result straight to a
  // mouse click.
  BrainstormFolderRowView* folderRowNamed(const std::string& name) {
    for (BrainstormFolderRowView* row : views<BrainstormFolderRowView>()) {
      if (row->row().folder.name() == name) return row;
    }
    return nullptr;
  }

  // The files are read on a worker thread; the records follow on this one.
  void waitForImport() {
    // qWaitFor keeps processing events while it polls, which lets the worker's result arrive here.
    // After 10 seconds it gives up; that is recorded as a failure, but the test goes on.
    EXPECT_TRUE(QTest::qWaitFor([] { return !importReadingRuns(); }, 10000));
    settle();
  }

  // An empty string means that no toast is showing, so a test can compare against QString() to
  // check for silence.
  QString shownMessage() const {
    Toast* toast = currentToast(window.get());
    return toast ? toast->text() : QString();
  }

  testing::ScopedEnvironment environment;
  // Left unset, this stands for a cancelled save dialog; an empty openAnswer does the same for the
  // open dialog.
  std::optional<std::string> saveAnswer;
  std::vector<std::string> openAnswer;
  // One entry per dialog in the order they were requested: the title, a bar, then the suggested
  // file name or the filter.
  std::vector<std::string> asked;
};

TEST_F(LibraryTransferTest, AFolderExportedFromItsMenuImportsBackAsANewTreeAndOpensTheBrainstorm) {
  auto& folders = container->notifier(foldersProvider);
  const std::string trip = folders.addFolder("Trip")->id();
  const std::string day = folders.addFolder("Day 1", "brainstorm", trip)->id();
  const std::string walk = container->notifier(brainstormsProvider).addBrainstorm("Walk", std::nullopt, day)->id();
  container->notifier(nodesProvider).addNode(0, "Start", walk, 10, 20);
  showWideLibrary();

  // The answer has no extension, yet the file is expected as trip.velmora, so the export has to
  // append it.
  saveAnswer = dataFolder.file("trip");
  QTest::mouseClick(folderRowNamed("Trip"), Qt::RightButton);
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_THAT(entryTexts(openMenu()),
              ElementsAre("New brainstorm", "New folder", "Import\u2026", "Export\u2026", "Rename", "Delete"));
  choose(openMenu(), QStringLiteral("Export\u2026"));
  const std::string written = dataFolder.file("trip.velmora");
  // A long path is elided in its middle to fit the window, so only its ends are certain.
  EXPECT_TRUE(shownMessage().startsWith(QStringLiteral("Exported: /"))) << shownMessage().toStdString();
  EXPECT_TRUE(shownMessage().endsWith(QStringLiteral("/trip.velmora"))) << shownMessage().toStdString();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(written)));

  openAnswer = {written};
  // Opened from the general menu and not from a folder's, so the imported tree is given no parent
  // folder.
  showBrainstormNewMenu(*library, window->mapToGlobal(QPoint(10, 10)));
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_THAT(entryTexts(openMenu()), ElementsAre("New brainstorm", "New folder", "Import\u2026"));
  choose(openMenu(), QStringLiteral("Import\u2026"));
  waitForImport();

  EXPECT_THAT(asked, ElementsAre("Export folder|Trip.velmora",
                                 "Import brainstorm or folder|Velmora (*.velmora *.json *.zip)"));
  const auto& brainstorms = container->read(brainstormsProvider);
  ASSERT_EQ(brainstorms.size(), 2u);
  // The import must add new records beside the originals. With exactly two brainstorms asserted
  // above and only one of them being walk, the search always finds the other, and the iterator can
  // be used without a check against end.
  const auto imported = std::find_if(brainstorms.begin(), brainstorms.end(), [&](const Brainstorm& b) {
    return b.id() != walk;
  });
  EXPECT_EQ(imported->name(), "Walk");
  EXPECT_NE(imported->folderId(), day);
  EXPECT_EQ(container->read(selectedBrainstormIdProvider), imported->id());
  // Trip and Day 1 exist twice now, the originals and the imported copies: 2 + 2 = 4. The summary
  // below counts only the two new ones.
  EXPECT_EQ(container->read(brainstormFoldersProvider).size(), 4u);
  EXPECT_EQ(shownMessage(), QStringLiteral("\u201CWalk\u201D imported \u00B7 2 folders created"));
  testing::saveScreenshot(*window, QStringLiteral("library_import_summary"));
}

TEST_F(LibraryTransferTest, FailuresAndUnreadableFilesAreReportedAndCancelsStayQuiet) {
  const std::string plan = container->notifier(brainstormsProvider).addBrainstorm("Plan")->id();
  showWideLibrary();
  const Brainstorm brainstorm = container->read(brainstormsProvider).front();

  exportBrainstormFromLibrary(*library, brainstorm);
  EXPECT_EQ(shownMessage(), QString()) << "a cancelled save dialog shows nothing";

  // The folder missing-folder is never created, so the file cannot be written and the error has to
  // reach the toast.
  saveAnswer = dataFolder.file("missing-folder/plan");
  exportBrainstormFromLibrary(*library, brainstorm);
  EXPECT_TRUE(shownMessage().startsWith(QStringLiteral("Export failed: "))) << shownMessage().toStdString();

  // openAnswer is still empty at this point, which plays the cancelled dialog.
  runImport(*library, std::nullopt);
  EXPECT_EQ(container->read(brainstormsProvider).size(), 1u) << "a cancelled open dialog imports nothing";

  const std::string foreign = dataFolder.file("notes.json");
  // This is valid JSON, but its format is not velmora.brainstorm. It comes first in the answer to
  // show that a rejected file does not stop the one after it.
  testing::writeFile(foreign, R"({"format":"other"})");
  const std::string good = dataFolder.file("good.json");
  testing::writeFile(good, R"({"format":"velmora.brainstorm","brainstorm":{"name":"Good"},"images":{}})");
  openAnswer = {foreign, good};
  const std::string target = container->notifier(foldersProvider).addFolder("Inbox")->id();
  runImport(*library, target);
  // Until the worker's result reaches this thread's event loop, the import runs: it says so,
  // and a second one is refused before its dialog opens.
  EXPECT_TRUE(importReadingRuns());
  EXPECT_EQ(shownMessage(), QStringLiteral("Importing\u2026"));
  // Remembers how many dialogs were requested so far; the refused second import must leave this
  // number unchanged.
  const std::size_t dialogs = asked.size();
  runImport(*library, std::nullopt);
  EXPECT_EQ(asked.size(), dialogs);
  EXPECT_EQ(shownMessage(), QStringLiteral("An import is still running"));
  waitForImport();

  EXPECT_EQ(shownMessage(),
            QStringLiteral("\u201CGood\u201D imported \u00B7 Not readable: notes.json: not a Velmora brainstorm file"));
  // Plan and Good. The rejected file adds no record and appears only in the message.
  EXPECT_EQ(container->read(brainstormsProvider).size(), 2u);
  EXPECT_NE(container->read(selectedBrainstormIdProvider), plan);
}

// The sidebar holding the library may close while the files are read (a click beside it): the
// imported brainstorm does not open behind the user's back, but the summary still shows.
TEST_F(LibraryTransferTest, ASidebarClosedDuringTheReadStillShowsTheSummaryOverTheWindow) {
  const std::string plan = container->notifier(brainstormsProvider).addBrainstorm("Plan")->id();
  // Selected explicitly, so the check at the end can tell that the import left the selection
  // alone.
  container->notifier(selectedBrainstormIdProvider).set(plan);
  showWideLibrary();
  const std::string good = dataFolder.file("good.json");
  testing::writeFile(good, R"({"format":"velmora.brainstorm","brainstorm":{"name":"Good"},"images":{}})");
  openAnswer = {good};
  runImport(*library, std::nullopt);
  // Hidden right after the start, before this thread's event loop has run again, so the result is
  // certain to arrive when the library is no longer visible.
  library->hide();
  waitForImport();

  EXPECT_EQ(container->read(brainstormsProvider).size(), 2u);
  EXPECT_EQ(container->read(selectedBrainstormIdProvider), plan);
  EXPECT_EQ(shownMessage(), QStringLiteral("\u201CGood\u201D imported"));
}

// Feeds made-up results to the summary builder. A single brainstorm is called by its name, several
// are counted: two brainstorms and three folders give "2 brainstorms imported" plus "3 folders
// created" even though a name is present. A count of zero folders is left out, unreadable files
// are joined by commas, and a result with nothing in it gives an empty text.
TEST(ImportSummaryTest, NamesWhatWasCreatedAndWhatCouldNotBeRead) {
  struct Case {
    ImportResult result;
    std::vector<std::string> unreadable;
    std::string summary;
  };
  const std::vector<Case> cases = {
      {{1, 0, "b", "Plan"}, {}, "\u201CPlan\u201D imported"},
      {{2, 3, "b", "Plan"}, {}, "2 brainstorms imported \u00B7 3 folders created"},
      {{0, 0, std::nullopt, std::nullopt}, {"a.zip: not a zip", "b.json: bad"}, "Not readable: a.zip: not a zip, b.json: bad"},
      {{0, 0, std::nullopt, std::nullopt}, {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(importSummaryText(c.result, c.unreadable), c.summary);
}

}  // namespace
}  // namespace velmora
