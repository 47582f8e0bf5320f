// The Linux runner: finds the data folder, opens the log, takes the single-instance lock and
// opens the main window.
#include <QApplication>
#include <QMainWindow>

#include "app/shell/log/data_folder.h"
#include "app/shell/log/instance_lock.h"
#include "app/shell/log/log_file.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);

  const std::string dataFolder = velmora::resolveDataFolder();
  velmora::openLogFile(dataFolder);
  if (!velmora::acquireInstanceLock(dataFolder)) return 0;

  QMainWindow window;
  window.setWindowTitle("Velmora");
  window.setGeometry(10, 10, 1280, 720);
  window.show();
  return application.exec();
}
