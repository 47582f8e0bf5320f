#include "app/update/install/install_launcher.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "app/platform/log_file.h"

namespace velmora {
namespace {

std::string withoutQuotes(const std::string& text) {
  std::string result;
  for (const char c : text) {
    if (c != '"') result += c;
  }
  return result;
}

// The script and each argument in quotes, separated by blanks, the whole once more in quotes:
// cmd /c drops the first and the last quote of its line when it holds more than two, so without
// the outer pair the script's path would lose its opening quote.
std::string quotedCommandLine(const std::string& scriptPath, const std::vector<std::string>& arguments,
                              const std::string& quote) {
  std::string line = quote + quote + withoutQuotes(scriptPath) + quote;
  for (const std::string& argument : arguments) line += " " + quote + withoutQuotes(argument) + quote;
  return line + quote;
}

void writeReplacing(const std::string& path, const std::string& text) {
  std::error_code error;
  std::filesystem::remove(path, error);
  // Created exclusively: a link planted under the name after the removal is not written through.
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (!file) throw std::runtime_error("cannot create " + path);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::string buildLauncherScript(const std::string& scriptPath, const std::vector<std::string>& arguments) {
  // Inside the launcher's string literal a doubled quote stands for one.
  return "Set s = CreateObject(\"WScript.Shell\")\r\n"
         "s.Run \"cmd /c " +
         quotedCommandLine(scriptPath, arguments, "\"\"") + "\", 0, False\r\n";
}

ProcessStart cmdScriptStart(const std::string& scriptPath, const std::vector<std::string>& arguments) {
  ProcessStart start{"cmd", {"/c", withoutQuotes(scriptPath)}, "/c " + quotedCommandLine(scriptPath, arguments, "\"")};
  for (const std::string& argument : arguments) start.arguments.push_back(withoutQuotes(argument));
  return start;
}

void startHiddenScript(const InstallPlan& plan, const std::vector<std::string>& arguments,
                       const ProcessStarter& startProcess) {
  try {
    const std::string launcherPath = plan.scriptPath + ".vbs";
    writeReplacing(launcherPath, buildLauncherScript(plan.scriptPath, arguments));
    startProcess({"wscript.exe", {"//B", "//Nologo", launcherPath}, std::nullopt});
  } catch (const std::exception& error) {
    logInfo(std::string("Start ohne Fenster ging nicht (") + error.what() + ") - nehme cmd");
    startProcess(cmdScriptStart(plan.scriptPath, arguments));
  }
}

bool launchInstallScript(const InstallPlan& plan, bool immediate, const ProcessStarter& startProcess) {
  std::vector<std::string> arguments = plan.arguments;
  arguments.emplace_back(immediate ? "ja" : "nein");
  arguments.emplace_back(immediate ? "600" : "0");
  try {
    startHiddenScript(plan, arguments, startProcess);
    logInfo(std::string("Update-Skript losgeschickt (sofort: ") + (immediate ? "true" : "false") + ")");
    return true;
  } catch (const std::exception& error) {
    logInfo(std::string("Update-Skript liess sich nicht starten: ") + error.what());
    return false;
  }
}

}  // namespace velmora
