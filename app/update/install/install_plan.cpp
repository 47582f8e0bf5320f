#include "app/update/install/install_plan.h"

#include <QFile>
#include <QString>
#include <stdexcept>

#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"

namespace velmora {

namespace {

// The script's "set" lines and the cmd line that starts it take paths as they stand: any of these
// would end or redirect a command there (a folder "R&D" would run "D" as one).
constexpr std::string_view kCharactersTheScriptMisreads = "&|<>^%\"()";

bool holdsCharacterTheScriptMisreads(const std::string& path) {
  return path.find_first_of(kCharactersTheScriptMisreads) != std::string::npos;
}

InstallMethod notPossible(std::string message) {
  return {Einbauart::nichtMoeglich, std::nullopt, std::move(message)};
}

}  // namespace

InstallMethod detectInstallMethod(const InstallPlatform& platform) {
  if (platform.operatingSystem != "windows") return notPossible("Selbst-Einbau gibt es nur unter Windows");
  if (!platform.executablePath || platform.executablePath->empty()) return notPossible("Programmpfad unbekannt");
  if (!platform.temporaryFolder || platform.temporaryFolder->empty()) {
    return notPossible("Temporaerer Ordner unbekannt");
  }
  for (const std::string* path : {&*platform.executablePath, &*platform.temporaryFolder}) {
    if (holdsCharacterTheScriptMisreads(*path)) {
      return notPossible("Pfad mit Zeichen, die das Update-Skript nicht verarbeitet: " + *path);
    }
  }
  return {Einbauart::installerStarten, platform.temporaryFolder, std::nullopt};
}

std::string writeInstallScript(const std::string& folder, std::int64_t processId) {
  const std::string path = joinPath(folder, "velmora-update-" + std::to_string(processId) + ".cmd");
  QFile file(QString::fromStdString(path));
  // Removed first and then made anew, so that whatever stood under that name (a link included) is
  // replaced and never written through.
  if (file.exists() && !file.remove()) {
    throw std::runtime_error("Could not replace " + path + ": " + file.errorString().toStdString());
  }
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    throw std::runtime_error("Could not create " + path + ": " + file.errorString().toStdString());
  }
  const std::string text = installScriptText();
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.flush()) {
    throw std::runtime_error("Could not write " + path + ": " + file.errorString().toStdString());
  }
  return path;
}

std::optional<InstallPlan> prepareInstallPlan(const std::string& packageFile, const InstallMethod& method,
                                              const InstallPlatform& platform) {
  try {
    if (method.kind != Einbauart::installerStarten || !method.folder || !platform.executablePath) {
      throw std::runtime_error(method.message.value_or("Einbau nicht moeglich"));
    }
    InstallPlan plan;
    plan.scriptPath = writeInstallScript(*method.folder, platform.processId);
    plan.arguments = {std::to_string(platform.processId), packageFile, *platform.executablePath};
    plan.method = method;
    return plan;
  } catch (const std::exception& error) {
    logInfo(std::string("Update vorbereiten fehlgeschlagen: ") + error.what());
  }
  return std::nullopt;
}

}  // namespace velmora
