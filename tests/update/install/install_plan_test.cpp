// The install decision a Windows program takes, and the script it writes, checked here.
#include "app/update/install/install_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "app/platform/log_file.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;

// Checks the install decision, the plan and the script text by handing in a description of a
// Windows platform, with a real temporary folder, in place of the system the test runs on. The
// decided method goes into prepareInstallPlan, which writes the script and returns its path and
// arguments; a refusal or a failed write gives no plan and a log line. The script is read here,
// not run.
class InstallPlanTest : public testing::TempDataFolderTest {
 protected:
  InstallPlanTest() { openLogFile(dataFolder.path()); }

  // Each call gives a new acceptable platform, so a case can spoil one field and be sure that this
  // field causes the refusal.
  InstallPlatform windows() const {
    return {"windows", std::string("C:\\Program Files\\Velmora\\Velmora.exe"), temporaryFolder, 4711};
  }
  std::string log() const { return testing::readFile(dataFolder.file("velmora.log")); }

  QTemporaryDir temporaryRoot;
  // Must stay below temporaryRoot: members are initialised in the order of declaration, and this
  // one reads that folder's path.
  std::string temporaryFolder = temporaryRoot.path().toStdString();
};

TEST_F(InstallPlanTest, OnlyWindowsWithPathsTheScriptCanTakeRunsTheInstaller) {
  EXPECT_EQ(detectInstallMethod(windows()), (InstallMethod{Einbauart::installerStarten, temporaryFolder, std::nullopt}));

  struct Case {
    const char* what;
    InstallPlatform platform;
    std::string message;
  };
  InstallPlatform otherSystem = windows();
  otherSystem.operatingSystem = "linux";
  InstallPlatform noExecutable = windows();
  noExecutable.executablePath.reset();
  InstallPlatform noTemporary = windows();
  noTemporary.temporaryFolder.reset();
  std::vector<Case> cases = {
      {"another system", otherSystem, "Selbst-Einbau gibt es nur unter Windows"},
      {"no executable", noExecutable, "Programmpfad unbekannt"},
      {"no temporary folder", noTemporary, "Temporaerer Ordner unbekannt"},
  };
  // Each of these would end or redirect a line of the script or of its cmd call.
  for (const char c : std::string("&|<>^%\"()")) {
    // One character in one path at a time: nine characters in two places add 18 cases to the three
    // above. For & the folder is C:\Users\R&D\Temp.
    InstallPlatform inTemporary = windows();
    inTemporary.temporaryFolder = "C:\\Users\\R" + std::string(1, c) + "D\\Temp";
    cases.push_back({"a temporary folder with a special character", inTemporary,
                     "Pfad mit Zeichen, die das Update-Skript nicht verarbeitet: " + *inTemporary.temporaryFolder});
    InstallPlatform inExecutable = windows();
    // The blank is not what is refused, since the accepted path under Program Files has one too.
    inExecutable.executablePath = "C:\\Apps " + std::string(1, c) + "\\Velmora.exe";
    cases.push_back({"an executable with a special character", inExecutable,
                     "Pfad mit Zeichen, die das Update-Skript nicht verarbeitet: " + *inExecutable.executablePath});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(detectInstallMethod(c.platform), (InstallMethod{Einbauart::nichtMoeglich, std::nullopt, c.message}))
        << c.what;
  }
}

TEST_F(InstallPlanTest, ThePlanHoldsTheScriptAndItsThreeArguments) {
  // No file is made at this path; the plan only passes it on as an argument.
  const std::string package = temporaryFolder + "/velmora-paket-abc/Velmora-1.3.0.exe";
  const std::optional<InstallPlan> plan = prepareInstallPlan(package, detectInstallMethod(windows()), windows());
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->scriptPath, temporaryFolder + "/velmora-update-4711.cmd");
  EXPECT_EQ(plan->arguments,
            (std::vector<std::string>{"4711", package, "C:\\Program Files\\Velmora\\Velmora.exe"}));

  const std::string script = testing::readFile(plan->scriptPath);
  EXPECT_EQ(script, installScriptText());
  EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 28);
  // Lines end in a bare line feed, which the multi-line matches below rely on.
  EXPECT_EQ(script.find('\r'), std::string::npos);
  EXPECT_TRUE(script.starts_with("@echo off\nsetlocal\nset PID=%~1\n"));
  EXPECT_THAT(script, HasSubstr("\nset I=0\n\n:warten\n"
                                "tasklist /FI \"PID eq %PID%\" /NH 2>nul | find \"%PID%\" >nul\n"));
  EXPECT_THAT(script, HasSubstr("\nif not \"%GRENZE%\"==\"0\" if %I% GTR %GRENZE% goto aufgeben\n"));
  EXPECT_THAT(script, HasSubstr("\n\"%SETUP%\" /SILENT /NORESTART /SUPPRESSMSGBOXES\n"));
  // The comparison ignores case, and with "nein" the script ends without starting the program.
  EXPECT_TRUE(script.ends_with("\nif /i \"%START%\"==\"ja\" start \"\" \"%EXE%\"\nexit /b 0\n"));
}

TEST_F(InstallPlanTest, AnOlderScriptIsReplacedAndALinkInItsPlaceIsNotWrittenThrough) {
  const std::string target = dataFolder.file("elsewhere.txt");
  testing::writeFile(target, "keep me");
  std::filesystem::create_symlink(target, temporaryFolder + "/velmora-update-4711.cmd");

  const std::string path = writeInstallScript(temporaryFolder, 4711);
  EXPECT_EQ(testing::readFile(target), "keep me");
  // The link itself has gone and a regular file stands in its place, which is why the target kept
  // its text.
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(testing::readFile(path), installScriptText());
  EXPECT_EQ(writeInstallScript(temporaryFolder, 4711), path);  // again over its own older file
}

TEST_F(InstallPlanTest, AScriptThatCannotBeWrittenGivesNoPlan) {
  InstallPlatform platform = windows();
  // The path has no refused character, so the decision still allows the install and the failure
  // comes only when the script is written.
  platform.temporaryFolder = temporaryFolder + "/missing";
  EXPECT_EQ(prepareInstallPlan("package.exe", detectInstallMethod(platform), platform), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("  INFO  Update vorbereiten fehlgeschlagen: Could not create "));

  // Now the decision itself refuses, and its message becomes the logged reason although the folder
  // is still missing.
  platform.operatingSystem = "linux";
  EXPECT_EQ(prepareInstallPlan("package.exe", detectInstallMethod(platform), platform), std::nullopt);
  EXPECT_THAT(log(), HasSubstr("  INFO  Update vorbereiten fehlgeschlagen: Selbst-Einbau gibt es nur unter Windows\r\n"));
}

}  // namespace
}  // namespace velmora
