#include "app/shell/startup/views/app_main.h"

#include <QLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "app/shell/log/data_folder.h"
#include "app/shell/log/instance_lock.h"
#include "app/shell/log/log_file.h"
#include "app/shell/startup/asset_fonts.h"
#include "app/shell/startup/framework_errors.h"
#include "app/shell/startup/views/already_running_app.h"
#include "app/shell/startup/views/shell_seams.h"
#include "engine/app_engine.h"

namespace velmora {

namespace {

// Containers made at start live until the process ends; nothing disposes them.
void keepForTheProcess(std::shared_ptr<AppStateContainer> container) {
  static auto* kept = new std::vector<std::shared_ptr<AppStateContainer>>;
  kept->push_back(std::move(container));
}

engine::AppEngine& bindToolkit() {
  engine::AppEngine* engine = engine::appEngine();
  if (engine == nullptr) throw std::logic_error("The application was started without its engine.");
  return *engine;
}

void useOnlyAssetFonts(engine::AppEngine& engine) {
  // The log is not open yet, so a font that cannot be loaded is reported on the console.
  for (const std::string& file : loadAssetFonts(engine.assetsFolder())) {
    std::cerr << "Velmora: font file could not be loaded: " << file << std::endl;
  }
}

// Makes root the one view that fills the engine's view.
void runAsRoot(engine::AppEngine& engine, QWidget* root) {
  QWidget* view = engine.view();
  QLayout* layout = view->layout();
  if (layout == nullptr) {
    layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  layout->addWidget(root);
  if (view->isVisible()) root->show();
}

}  // namespace

void main() {
  // 1. The toolkit's binding: the engine that started this library.
  engine::AppEngine& engine = bindToolkit();

  // 2. Text fonts come only from the program's own asset files.
  useOnlyAssetFonts(engine);

  // 3. The log file; when it cannot be opened, logging stays off and the start goes on.
  openLogFile(resolveDataFolder());

  // 4. Framework errors go to the log.
  installFrameworkErrorHandler(engine);

  // 5. and 6. The single-instance lock: a second instance shows only the already-running screen.
  if (!acquireInstanceLock(resolveDataFolder())) {
    keepForTheProcess(createStateContainer());
    runAsRoot(engine, new AlreadyRunningApp);
    return;
  }

  // 7. Date formats: the data of every locale is built in; the one locale texts use is en_US.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

  // 8. The application's one state container.
  auto container = createStateContainer();
  keepForTheProcess(container);

  // 9. to 12. The local API server object, the open-file channel, the usage reporter and its
  // timer join here, in this order, with the subsystems that own them.

  // 13. The exit request: the window host asks before the application ends. Nothing is pending
  // yet, so the exit is allowed at once (the usage counts are flushed here once they exist).
  engine.setExitRequestHandler([](std::function<void(bool)> answer) { answer(true); });

  // 14. The start gate joins here with the updater.

  // 15. The root view inside the container's scope.
  runAsRoot(engine, makeAppRoot(*container));
}

}  // namespace velmora
