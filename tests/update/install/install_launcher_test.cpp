// Starting the install script: the hidden launcher's text, the fall-back to cmd, and the
// controller's two install actions.
#include "app/update/install/install_launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <functional>

#include "app/platform/log_file.h"
#include "app/update/update_controller.h"
#include "tests/support/temp_data_folder.h"
#include "tests/update/support/scripted_update_controller.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::planIn;
using testing::RecordedStarts;

// Launches the install script with a recorder in place of real process starts, then compares the
// recorded starts, the launcher file and the log. The base fixture opens the log in a temporary
// data folder and makes a plan for its tmp subfolder; the launcher is written there, beside the
// script path. The derived fixture adds a scripted controller on the same recorder, so its starts
// and exit requests can be checked the same way.
class InstallLauncherTest : public testing::TempDataFolderTest {
 protected:
  // The folder has to exist before a launch: planIn only names paths, and a launcher that cannot
  // be created sends the launch to cmd instead of wscript.
  InstallLauncherTest() {
    openLogFile(dataFolder.path());
    folder = dataFolder.file("tmp");
    std::filesystem::create_directory(folder);
    plan = planIn(folder);
  }

  std::string log() const { return testing::readFile(*logFilePath()); }

  std::string folder;
  // Arguments 0 to 2 are the process id, the package and the program; a launch appends two more.
  InstallPlan plan;
  RecordedStarts recorded;
};

TEST_F(InstallLauncherTest, TheLauncherRunsCmdHiddenWithEveryArgumentQuotedOnce) {
  // A quote would end its argument early in both the launcher and cmd: it is dropped.
  const std::string text = buildLauncherScript("C:\\Temp\\velmora-update-4711.cmd", {"4711", "C:\\a \"b\"\\S.exe", "ja"});
  // VBScript reads a doubled quote inside a string as one quote, so cmd gets /c
  // ""C:\Temp\velmora-update-4711.cmd" "4711" "C:\a b\S.exe" "ja"". The 0 hides the window and
  // False returns without waiting for the script.
  EXPECT_EQ(text,
            "Set s = CreateObject(\"WScript.Shell\")\r\n"
            "s.Run \"cmd /c \"\"\"\"C:\\Temp\\velmora-update-4711.cmd\"\" \"\"4711\"\" \"\"C:\\a b\\S.exe\"\" "
            "\"\"ja\"\"\"\"\", 0, False\r\n");
}

TEST_F(InstallLauncherTest, EachInstallStartsWscriptWithTheLauncherOfItsFiveArguments) {
  // The script starts the program again when start is "ja"; a limit of "0" switches off its wait
  // limit.
  struct Case {
    bool immediate;
    const char* start;
    const char* limit;
  };
  for (const Case& c : {Case{true, "ja", "600"}, Case{false, "nein", "0"}}) {
    SCOPED_TRACE(c.start);
    // Without this the second round would find two starts and fail the size check.
    recorded.starts.clear();
    ASSERT_TRUE(launchInstallScript(plan, c.immediate, recorded.starter()));

    const std::string launcher = plan.scriptPath + ".vbs";
    EXPECT_EQ(launcher, folder + "/velmora-update-4711.cmd.vbs");
    ASSERT_EQ(recorded.starts.size(), 1u);
    // The native command line stays empty here, unlike in the cmd start, so the starter gets only
    // the argument list.
    EXPECT_EQ(recorded.starts[0], (ProcessStart{"wscript.exe", {"//B", "//Nologo", launcher}, std::nullopt}));
    std::vector<std::string> five = plan.arguments;
    five.insert(five.end(), {c.start, c.limit});
    EXPECT_EQ(testing::readFile(launcher), buildLauncherScript(plan.scriptPath, five));
    // The expected text above comes from buildLauncherScript itself, so the tail is also checked
    // literally: a mistake in the builder would otherwise cancel out.
    EXPECT_THAT(testing::readFile(launcher), HasSubstr(std::string("\"\"") + c.start + "\"\" \"\"" + c.limit + "\"\"\"\"\", 0, False\r\n"));
    EXPECT_THAT(log(), HasSubstr(std::string("Update-Skript losgeschickt (sofort: ") + (c.immediate ? "true" : "false") + ")"));
  }
}

TEST_F(InstallLauncherTest, WithoutWscriptCmdRunsTheScriptWithTheSameFiveArguments) {
  recorded.failing = {"wscript.exe"};
  ASSERT_TRUE(launchInstallScript(plan, false, recorded.starter()));

  // The recorder stores a start before it throws, so index 0 is the refused wscript and index 1 is
  // cmd.
  ASSERT_EQ(recorded.starts.size(), 2u);
  const ProcessStart& cmd = recorded.starts[1];
  EXPECT_EQ(cmd.program, "cmd");
  EXPECT_THAT(cmd.arguments, ElementsAre("/c", plan.scriptPath, "4711", plan.arguments[1], plan.arguments[2], "nein", "0"));
  // Windows gets the line as it stands: the blank in "Velmora Setup 1.3.0.exe" stays inside its
  // quotes, and the outer pair is what cmd /c strips.
  EXPECT_EQ(cmd.nativeCommandLine, "/c \"\"" + plan.scriptPath + "\" \"4711\" \"" + plan.arguments[1] + "\" \"" +
                                       plan.arguments[2] + "\" \"nein\" \"0\"\"");
  EXPECT_THAT(log(), HasSubstr("INFO  Start ohne Fenster ging nicht (The system cannot find the file specified.) - nehme cmd"));
  EXPECT_THAT(log(), HasSubstr("Update-Skript losgeschickt (sofort: false)"));
}

TEST_F(InstallLauncherTest, ALauncherThatCannotBeWrittenFallsBackToCmd) {
  // In place of the launcher's name: a link to a file elsewhere, and a folder that is gone.
  const std::string elsewhere = dataFolder.file("elsewhere.txt");
  // A marker: writing through the link would replace it.
  testing::writeFile(elsewhere, "keep");
  std::filesystem::create_symlink(elsewhere, plan.scriptPath + ".vbs");
  ASSERT_TRUE(launchInstallScript(plan, true, recorded.starter()));
  EXPECT_EQ(testing::readFile(elsewhere), "keep");
  // A link in the way does not lead to the fall-back; the last start is still wscript.
  EXPECT_EQ(recorded.starts.back().program, "wscript.exe");

  recorded.starts.clear();
  InstallPlan gone = planIn(dataFolder.file("gone"));
  ASSERT_TRUE(launchInstallScript(gone, true, recorded.starter()));
  // Without a launcher file wscript is not tried at all, so cmd is the first and only start.
  ASSERT_EQ(recorded.starts.size(), 1u);
  EXPECT_EQ(recorded.starts[0].program, "cmd");
  EXPECT_THAT(log(), HasSubstr("Start ohne Fenster ging nicht (cannot create "));
}

TEST_F(InstallLauncherTest, WhenNothingStartsTheLaunchReportsFailure) {
  recorded.failing = {"wscript.exe", "cmd"};
  EXPECT_FALSE(launchInstallScript(plan, true, recorded.starter()));
  EXPECT_THAT(log(), HasSubstr("Update-Skript liess sich nicht starten: The system cannot find the file specified."));
  // The failed launch must not leave the success line as well.
  EXPECT_THAT(log(), Not(HasSubstr("Update-Skript losgeschickt")));
}

// The plan that makeReady puts into the phase also comes from planIn(folder), so it has the same
// paths as the fixture's plan, and tests find package and script through that.
class InstallActionsTest : public InstallLauncherTest {
 protected:
  // Writes the package and the script anew on each call, so a loop can call it again after a round
  // has spoilt them.
  void makeReady() { controller.setPhase(testing::verifiableReadyIn(folder)); }
  std::string packagePath() const { return plan.arguments[1]; }

  // Its starter points at the recorder, which as a base class member is built before the
  // controller and destroyed after it.
  testing::ScriptedUpdateController controller{recorded};
};

TEST_F(InstallActionsTest, InstallNowStartsTheScriptThenAsksTheProgramToEnd) {
  makeReady();
  controller.installNow();
  ASSERT_EQ(recorded.starts.size(), 1u);
  EXPECT_THAT(testing::readFile(plan.scriptPath + ".vbs"), HasSubstr("\"\"ja\"\" \"\"600\"\""));
  EXPECT_EQ(recorded.exitRequests, 1);
  // The phase stays ready after the hand-over; the exit request is what sets this action apart.
  EXPECT_EQ(controller.state().phase.kind(), UpdatePhase::Kind::ready);
}

TEST_F(InstallActionsTest, InstallOnCloseSchedulesTheUpdate) {
  makeReady();
  controller.installOnClose();
  EXPECT_EQ(controller.state().phase, UpdatePhase::scheduled());
  // Nothing asks the program to end: the script waits for it, and the limit "0" lets it wait
  // without giving up.
  EXPECT_EQ(recorded.exitRequests, 0);
  EXPECT_THAT(testing::readFile(plan.scriptPath + ".vbs"), HasSubstr("\"\"nein\"\" \"\"0\"\""));
}

TEST_F(InstallActionsTest, AScriptThatCannotStartFailsTheUpdateAndTheProgramStays) {
  recorded.failing = {"wscript.exe", "cmd"};
  for (const bool now : {true, false}) {
    // The first round ends in failed, where the actions do nothing, so the second needs a new
    // ready phase.
    makeReady();
    now ? controller.installNow() : controller.installOnClose();
    EXPECT_EQ(controller.state().phase.kind(), UpdatePhase::Kind::failed);
  }
  EXPECT_EQ(recorded.exitRequests, 0);
  EXPECT_THAT(log(), HasSubstr("Update nicht selbst einbaubar: Skript liess sich nicht starten"));
}

TEST_F(InstallActionsTest, APackageThatChangedSinceTheDownloadIsNeverHandedToTheScript) {
  struct Case {
    const char* what;
    std::function<void(const std::string& package)> change;
  };
  // The first case keeps the length of 21 bytes, so the size in the offer still fits and only the
  // signature can tell.
  const Case cases[] = {
      {"other bytes of the same size", [](const std::string& p) { testing::writeFile(p, "MZ installer of 6.6.6"); }},
      {"bytes added", [](const std::string& p) { testing::writeFile(p, "MZ installer of 1.3.0 and more"); }},
      {"cut short", [](const std::string& p) { testing::writeFile(p, "MZ"); }},
      {"gone", [](const std::string& p) { std::filesystem::remove(p); }},
      {"a link to the same bytes elsewhere",
       [this](const std::string& p) {
         // Size and bytes are right here, so the refusal rests on the path being a link.
         const std::string elsewhere = dataFolder.file("elsewhere.exe");
         testing::writeFile(elsewhere, "MZ installer of 1.3.0");
         std::filesystem::remove(p);
         std::filesystem::create_symlink(elsewhere, p);
       }},
  };
  for (const bool now : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (now ? ", install now" : ", install on close"));
      makeReady();
      c.change(packagePath());
      now ? controller.installNow() : controller.installOnClose();
      EXPECT_EQ(controller.state().phase.kind(), UpdatePhase::Kind::failed);
      // The recorder is not cleared between rounds, so this covers the earlier ones too.
      EXPECT_TRUE(recorded.starts.empty());
      EXPECT_FALSE(std::filesystem::exists(plan.scriptPath)) << "the prepared script goes too";
    }
  }
  EXPECT_EQ(recorded.exitRequests, 0);
  EXPECT_THAT(log(), HasSubstr("INFO  Update-Paket vor dem Einbau nicht mehr gueltig - verworfen"));
  EXPECT_THAT(log(), HasSubstr("Update nicht selbst einbaubar: Paket vor dem Einbau nicht mehr gueltig"));
}

TEST_F(InstallActionsTest, OutsideReadyBothActionsDoNothing) {
  for (const UpdatePhase& phase : {UpdatePhase::idle(), UpdatePhase::downloading(testing::offerOf130()),
                                   UpdatePhase::failed(testing::offerOf130()), UpdatePhase::scheduled()}) {
    // Set again for each phase; the two actions then run one after the other on it.
    controller.setPhase(phase);
    controller.installNow();
    controller.installOnClose();
    EXPECT_EQ(controller.state().phase, phase);
  }
  EXPECT_TRUE(recorded.starts.empty());
  EXPECT_EQ(recorded.exitRequests, 0);
}

}  // namespace
}  // namespace velmora
