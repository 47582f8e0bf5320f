/*
 * Hosts the engine's view in a Qt window on Linux. open fits the window to a screen, starts the
 * controller, registers the plug-ins, lays out the view and asks for a frame, whose callback shows
 * the window. From then on event offers close and font changes to the controller before Qt handles
 * them. The view is a child widget here but belongs to the controller, which decides the order in
 * the destructor.
 */
#include "runner/linux/engine_host_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <iostream>

#include "engine/plugins/native_plugins.h"
#include "engine/qt_host.h"
#include "runner/windows/window_geometry.h"

namespace velmora::runner {

EngineHostWindow::EngineHostWindow(engine::Project project) : project_(std::move(project)) {}

EngineHostWindow::~EngineHostWindow() {
  // The view leaves the window before the window's children are deleted.
  if (QWidget* view = controller_ ? engine::viewWidget(*controller_) : nullptr) view->setParent(nullptr);
  controller_.reset();
}

bool EngineHostWindow::open(const QString& title, const QPoint& origin, const QSize& size) {
  setWindowTitle(title);
  // Qt already counts in logical pixels here, so the rectangle is fitted at the base DPI.
  PhysicalRect wanted{origin.x(), origin.y(), size.width(), size.height()};
  QScreen* screen = QGuiApplication::screenAt(origin);
  // An origin outside every screen falls back to the primary one; with no screen at all the wanted
  // rectangle is used unfitted.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect available = screen->availableGeometry();
    wanted = fitWindowRect(wanted, {available.x(), available.y(), available.width(), available.height()},
                           minimumWindowSize);
  }
  setMinimumSize(minimumWindowSize.width, minimumWindowSize.height);
  resize(wanted.width, wanted.height);
  move(wanted.x, wanted.y);

  controller_ = std::make_unique<engine::ViewController>(wanted.width, wanted.height, project_);
  engine::Engine* engine = controller_->engine();
  QWidget* view = engine::viewWidget(*controller_);
  if (engine == nullptr || view == nullptr) {
    std::cerr << "Velmora: the engine could not start: " << controller_->startError() << std::endl;
    return false;
  }
  engine::registerNativePlugins(*engine);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout makes this window the view's parent, so the destructor has to detach it again.
  layout->addWidget(view);
  view->setFocus();

  // close() comes back through event() as a Close event, so the controller is asked once more and
  // has to let it pass then.
  controller_->setWindowCloser([this] { close(); });
  // Set before the redraw is requested, so that the first frame finds the callback; nothing else
  // here shows the window.
  engine->setNextFrameCallback([this] { show(); });
  controller_->forceRedraw();
  return true;
}

bool EngineHostWindow::event(QEvent* event) {
  if (controller_) {
    std::optional<std::intptr_t> handled;
    switch (event->type()) {
      case QEvent::Close:
        handled = controller_->handleTopLevelMessage(effectiveWinId(), engine::message::kClose, 0, 0);
        break;
      case QEvent::ApplicationFontChange:
      case QEvent::FontChange:
        handled = controller_->handleTopLevelMessage(effectiveWinId(), engine::message::kFontChange, 0, 0);
        break;
      default:
        break;
    }
    // The test is whether there is an answer, not its value: 0 counts as handled too. Ignoring a
    // Close event keeps the window open.
    if (handled) {
      event->ignore();
      return true;
    }
  }
  return QWidget::event(event);
}

}  // namespace velmora::runner
