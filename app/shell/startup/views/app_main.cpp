#include "app/shell/startup/views/app_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/core/state_container.h"
#include "app/data/profile/profile_storage.h"
#include "app/data/repositories/deletion_notes.h"
#include "app/library/open_file/open_file_channel_handler.h"
#include "app/platform/data_folder.h"
#include "app/platform/fatal_signal_log.h"
#include "app/platform/instance_lock.h"
#include "app/platform/log_file.h"
#include "app/platform/service_address.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/app_root.h"
#include "app/shell/links/feature_links.h"
#include "app/shell/startup/framework_errors.h"
#include "app/shell/startup/process_end.h"
#include "app/shell/startup/start_gate.h"
#include "app/shell/startup/usage_reporting.h"
#include "app/shell/startup/views/already_running_app.h"
#include "app/shell/startup/views/control_map.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/user_write.h"
#include "app/ui/widgets/layout_emptying.h"
#include "engine/app_engine.h"

namespace velmora {

namespace {

// A state container that lives until the process ends: nothing disposes it.
StateContainer& containerForTheProcess() {
  static auto* containers = new std::vector<StateContainer*>;
  containers->push_back(new StateContainer);
  return *containers->back();
}

engine::AppEngine& bindToolkit() {
  engine::AppEngine* engine = engine::appEngine();
  if (engine == nullptr) throw std::logic_error("The application was started without its engine.");
  return *engine;
}

// Qt never fetches fonts; the faces that texts use are the asset files, registered here.
void useOnlyAssetFonts(engine::AppEngine& engine) {
  loadBundledFonts(QString::fromStdString(engine.assetsFolder()) + "/fonts");
}

std::function<void(StateContainer&)>& containerSetUp() {
  static auto* setUp = new std::function<void(StateContainer&)>;
  return *setUp;
}

// How long the start waits for the window system to put the window on screen before it opens
// the profile all the same: 50 looks, 10 ms apart.
constexpr int kOnScreenLooks = 50;
constexpr int kOnScreenLookMs = 10;

// Calls `then` after a frame that the window showed on screen. A view that no window shows (a
// host without one, or one that keeps it hidden) has nothing to wait for.
void afterFrameOnScreen(engine::AppEngine& engine, std::function<void()> then, int looks = 0) {
  engine.addNextFrameCallback([&engine, then = std::move(then), looks]() mutable {
    QWidget* view = engine.view();
    QWindow* window = view != nullptr && view->isVisible() ? view->window()->windowHandle() : nullptr;
    if (window == nullptr || window->isExposed() || looks >= kOnScreenLooks) {
      then();
      return;
    }
    QTimer::singleShot(kOnScreenLookMs, view, [&engine, then = std::move(then), looks]() mutable {
      afterFrameOnScreen(engine, std::move(then), looks + 1);
    });
  });
}

// The root inside the container's scope, with the start gate as its one field.
QWidget* appRoot(engine::AppEngine& engine, StateContainer& container, VersionGate startGate) {
  linkFeatures(container);
  if (containerSetUp()) containerSetUp()(container);
  return new AppRoot(container, std::move(startGate), nullptr,
                     [&engine](std::function<void()> then) { afterFrameOnScreen(engine, std::move(then)); });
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
  emptyLayout(*layout, LeavingWidgets::deleted);
  layout->addWidget(root);
  if (view->isVisible()) root->show();
}

}  // namespace

void setContainerSetUpForTests(std::function<void(StateContainer&)> setUp) { containerSetUp() = std::move(setUp); }

void main() {
  // 1. The toolkit's binding: the engine that started this library.
  engine::AppEngine& engine = bindToolkit();

  // 2. Text fonts come only from the program's own asset files. A missing one is logged, and
  // the log opens only at step 3, so its lines wait in memory until then.
  holdLogLinesUntilOpen();
  useOnlyAssetFonts(engine);

  // 3. The log file; when it cannot be opened, logging stays off and the start goes on.
  openLogFile(resolveDataFolder());
  // A crash from here on leaves its signal and stack in the log.
  installFatalSignalLog();
  // The service address is read here, once, before any client is made.
  serviceBaseAddress();

  // 4. Framework errors go to the log; a change the disk refused is told in the window too,
  // where no view of its own did (a click, a drag, a menu entry).
  installFrameworkErrorHandler(engine, [&engine](const std::exception& error) {
    QWidget* window = QApplication::activeWindow();
    return tellUnsavedChange(window ? window : engine.view(), error);
  });

  // 5. and 6. The single-instance lock: a second instance shows only the already-running screen.
  if (!acquireInstanceLock(resolveDataFolder())) {
    containerForTheProcess();  // the screen's own container; the screen reads nothing from it
    runAsRoot(engine, new AlreadyRunningApp);
    return;
  }

  // 7. Date formats: the data of every locale is built in; the one locale texts use is en_US.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

  // 8. The application's one state container.
  StateContainer& container = containerForTheProcess();

  // 9. The local API server object comes with the container's links (linkLocalApi, step 15);
  // it stays stopped until a profile opens with the API on.

  // 10. Files that the operating system hands over; the first pull runs on by itself. An
  // import opens the brainstorm page, where the imported brainstorm is selected.
  // The handler speaks through this engine's messenger, so it ends with the engine's view: a
  // process that starts again on a new engine (the tests do) must not reach the old one.
  auto* openFileHandler = new OpenFileChannelHandler(
      container, engine.messenger(), [](const std::string& route) { appRouter().go(route); });
  if (QWidget* host = engine.view()) {
    QObject::connect(host, &QObject::destroyed, [openFileHandler] { delete openFileHandler; });
  }
  registerOpenFileChannel(*openFileHandler);

  // Damaged box files are cut out at open and kept aside; the user hears of it once, here.
  // Every box's writes reach the disk before the program ends.
  setProfileDamageListener([view = QPointer<QWidget>(engine.view())](const std::vector<store::DamageReport>& reports) {
    const QString text = QString::fromStdString(damagedRecordsMessage(reports));
    QTimer::singleShot(0, [view, text] {
      auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Some records could not be read"), text,
                                  QMessageBox::Ok, view);
      box->setAttribute(Qt::WA_DeleteOnClose);
      box->open();
    });
  });
  // Deletion notes of a bulk delete are written together, right after the deleting code.
  deletion_notes::setWriteLater([](std::function<void()> write) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(write));
  });
  // Once the event loop has quit, the process ends when the views are gone and the boxes closed.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
    flushProfileStorage();
    endProcessAfterQuit();
  });

  // 11. to 13. The usage reporter, its 15-minute timer, and the exit request that sends the
  // counts before the application ends.
  startUsageReporting(engine, container);

  // 14. The minimum-version gate from the stored deadline record; a failure counts as ok.
  VersionGate startGate = evaluateGuardedStartGate();

  // 15. The root view inside the container's scope.
  runAsRoot(engine, appRoot(engine, container, std::move(startGate)));
  keepControlMapWhenAsked(engine.view());
}

}  // namespace velmora
