/*
 * Gathers the running program's facts from Qt for the install decision, leaving a path unset when
 * Qt gives none.
 */
#include "app/update/install/install_method.h"

#include <QCoreApplication>
#include <QDir>

#include "app/platform/file_paths.h"

namespace velmora {

InstallPlatform currentInstallPlatform() {
  InstallPlatform platform;
  platform.operatingSystem = std::string(operatingSystemName());
  const QString executable = QCoreApplication::applicationFilePath();
  // An unset path makes detectInstallMethod refuse with its reason. Native separators turn C:/a
  // into C:\a on Windows.
  if (!executable.isEmpty()) platform.executablePath = QDir::toNativeSeparators(executable).toStdString();
  const QString temporary = QDir::tempPath();
  if (!temporary.isEmpty()) platform.temporaryFolder = QDir::toNativeSeparators(temporary).toStdString();
  platform.processId = QCoreApplication::applicationPid();
  return platform;
}

}  // namespace velmora
