// The Linux runner: opens the main window, hosts the engine with the library `app` from the run
// folder's data/, and runs the event loop until the window closes.
#include <QPoint>
#include <QSize>

#include "engine/qt_host.h"
#include "runner/linux/engine_host_window.h"

int main(int argc, char** argv) {
  velmora::engine::EngineApplication application(argc, argv);

  velmora::engine::Project project = velmora::engine::projectForRunFolder(velmora::engine::executableFolder());
  // The arguments go on to the engine without the program's own path; `app` does not read them.
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) project.entrypointArguments.push_back(arguments[i].toStdString());

  velmora::runner::EngineHostWindow window(std::move(project));
  if (!window.open("Velmora", QPoint(10, 10), QSize(1280, 720))) return 1;
  application.exec();
  return 0;
}
