#pragma once

#include <QWidget>
#include <memory>

#include "engine/engine.h"

class QSize;
class QPoint;

namespace velmora::runner {

// The main window: it hosts the engine's view of `app`, offers its top-level events to the
// engine first and becomes visible only after the engine has drawn its first frame.
class EngineHostWindow : public QWidget {
 public:
  explicit EngineHostWindow(engine::Project project);
  ~EngineHostWindow() override;

  // Makes the engine view of the window's size, registers the native plug-ins and asks for the
  // first frame. False when the engine or its view cannot be made.
  bool open(const QString& title, const QPoint& origin, const QSize& size);

 protected:
  bool event(QEvent* event) override;

 private:
  engine::Project project_;
  std::unique_ptr<engine::ViewController> controller_;
};

}  // namespace velmora::runner
