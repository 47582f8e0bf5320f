/*
 * Hands a described program start to QProcess and lets it run on by itself, turning a refused
 * start into an exception.
 */
#include "app/update/install/detached_process.h"

#include <QProcess>
#include <QStringList>
#include <stdexcept>

namespace velmora {

void startDetachedProcess(const ProcessStart& start) {
  QProcess process;
  process.setProgram(QString::fromStdString(start.program));
#ifdef Q_OS_WIN
  // A native command line replaces the argument list: QProcess passes it on as written, while it
  // would add its own quoting to listed arguments.
  if (start.nativeCommandLine) {
    process.setNativeArguments(QString::fromStdString(*start.nativeCommandLine));
  } else
#endif
  {
    QStringList arguments;
    for (const std::string& argument : start.arguments) arguments << QString::fromStdString(argument);
    process.setArguments(arguments);
  }
  if (!process.startDetached()) throw std::runtime_error(process.errorString().toStdString());
}

}  // namespace velmora
