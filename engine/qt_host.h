#pragma once

// For hosts and plug-ins written with Qt: the toolkit objects behind the plain host API.

#include <QApplication>

#include "engine/engine.h"

namespace velmora::engine {

// The application object of an engine process. It reports exceptions that escape event handlers
// as framework errors instead of letting them end the process. A Qt host makes it first; a host
// without Qt gets one made by the first ViewController.
class EngineApplication : public QApplication {
 public:
  EngineApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The view widget of a controller (null when there is none). A Qt host makes it a child of its
// window instead of going through the native handle.
QWidget* viewWidget(ViewController& controller);

// The view that a plug-in works on.
QWidget* viewWidget(PluginRegistrar& registrar);

}  // namespace velmora::engine
