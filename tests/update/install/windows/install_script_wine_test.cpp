// The install script and its launcher as Windows runs them: wscript starts the hidden launcher,
// cmd runs the script, which waits for the program's process, runs the installer quietly,
// deletes the package and starts the program again when asked. A recorder stands in for the
// installer and for the program. The script's wait loop for a process that still runs needs
// "timeout", which Wine does not have, so the process here has always ended already.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/update/install/install_launcher.h"
#include "app/update/install/install_script.h"

namespace velmora {

// The launcher logs through the program's log file; this build keeps the lines for the tests.
std::vector<std::string>& recordedLogLines() {
  static std::vector<std::string> lines;
  return lines;
}
void logInfo(std::string_view message) { recordedLogLines().emplace_back(message); }

namespace {

namespace fs = std::filesystem;

// Odd, so never the id of a Wine process (they are multiples of four).
constexpr const char* kEndedProcessId = "4711";

fs::path ownFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

std::string readAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 600; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

std::string quotedWhenBlank(const std::string& argument) {
  return argument.find(' ') == std::string::npos ? argument : "\"" + argument + "\"";
}

class InstallScriptWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recordedLogLines().clear();
    // Blanks in every path, as in "Program Files", so the quoting is what is tested.
    folder = fs::temp_directory_path() / "velmora update test" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    package = folder / "Velmora Setup 1.3.0.exe";
    program = folder / "Velmora.exe";
    const fs::path recorder = ownFolder() / VELMORA_ARGUMENT_RECORDER;
    fs::copy_file(recorder, package);
    fs::copy_file(recorder, program);
    plan.scriptPath = (folder / (std::string("velmora-update-") + kEndedProcessId + ".cmd")).string();
    std::ofstream(plan.scriptPath, std::ios::binary) << installScriptText();
    plan.arguments = {kEndedProcessId, package.string(), program.string()};
    plan.method = {Einbauart::installerStarten, folder.string(), std::nullopt};
  }
  void TearDown() override {
    for (HANDLE process : started) CloseHandle(process);
  }

  // Starts as the program does: detached, the native command line as it stands, else each
  // argument quoted when it holds a blank. Programs named in `refused` fail to start.
  ProcessStarter starter() {
    return [this](const ProcessStart& start) {
      for (const std::string& name : refused) {
        if (name == start.program) throw std::runtime_error("The system cannot find the file specified.");
      }
      std::string line = quotedWhenBlank(start.program);
      if (start.nativeCommandLine) {
        line += " " + *start.nativeCommandLine;
      } else {
        for (const std::string& argument : start.arguments) line += " " + quotedWhenBlank(argument);
      }
      STARTUPINFOA startup{};
      startup.cb = sizeof(startup);
      PROCESS_INFORMATION info{};
      if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &info)) {
        throw std::runtime_error("CreateProcess failed for " + line);
      }
      CloseHandle(info.hThread);
      started.push_back(info.hProcess);
    };
  }

  std::string installerArguments() const { return readAll(package.string() + ".args"); }
  bool programStarted() const { return fs::exists(program.string() + ".args"); }

  fs::path folder;
  fs::path package;
  fs::path program;
  InstallPlan plan;
  std::vector<std::string> refused;
  std::vector<HANDLE> started;
};

TEST_F(InstallScriptWineTest, AnImmediateInstallThroughTheHiddenLauncherInstallsQuietlyAndStartsTheProgram) {
  ASSERT_TRUE(launchInstallScript(plan, true, starter()));

  EXPECT_EQ(readAll(plan.scriptPath + ".vbs"), buildLauncherScript(plan.scriptPath, {kEndedProcessId, package.string(),
                                                                                     program.string(), "ja", "600"}));
  ASSERT_TRUE(waitUntil([&] { return programStarted(); })) << "the program was not started again";
  EXPECT_EQ(installerArguments(), "/SILENT /NORESTART /SUPPRESSMSGBOXES");
  EXPECT_FALSE(fs::exists(package));
  for (const std::string& line : recordedLogLines()) EXPECT_EQ(line.find("nehme cmd"), std::string::npos) << line;
}

TEST_F(InstallScriptWineTest, AnInstallOnCloseThroughCmdInstallsQuietlyAndStartsNothing) {
  refused = {"wscript.exe"};
  ASSERT_TRUE(launchInstallScript(plan, false, starter()));
  ASSERT_EQ(started.size(), 1u) << "cmd runs the script directly";
  ASSERT_EQ(WaitForSingleObject(started[0], 60'000), WAIT_OBJECT_0) << "the script did not end";

  EXPECT_EQ(installerArguments(), "/SILENT /NORESTART /SUPPRESSMSGBOXES");
  EXPECT_FALSE(fs::exists(package));
  EXPECT_FALSE(programStarted());
  ASSERT_FALSE(recordedLogLines().empty());
  EXPECT_NE(recordedLogLines().front().find("nehme cmd"), std::string::npos) << recordedLogLines().front();
}

}  // namespace
}  // namespace velmora
