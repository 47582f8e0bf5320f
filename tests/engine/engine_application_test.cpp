// The engine's application object: an exception that escapes an event handler is reported as a
// framework error, and the event loop goes on.
#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>
#include <cstdlib>

#include "engine/engine_core.h"
#include "engine/qt_host.h"

namespace velmora::engine {
namespace {

class ThrowingObject : public QObject {
 public:
  int delivered = 0;

  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    ++delivered;
    if (delivered == 1) throw std::runtime_error("event handler broke");
    return true;
  }
};

TEST(EngineApplication, ReportsExceptionsOfEventHandlersAndGoesOn) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "engine_application_tests";
  char* argv[] = {name, nullptr};
  EngineApplication application(argc, argv);

  QWidget view;
  EngineCore core(Project{}, &view);
  std::vector<std::string> reported;
  std::exception_ptr thrown;
  core.setFrameworkErrorHandler([&](const FrameworkError& error) {
    reported.push_back(error.exception);
    thrown = error.thrown;
  });

  ThrowingObject target;
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&target);
  EXPECT_EQ(target.delivered, 2);
  EXPECT_EQ(reported, std::vector<std::string>{"event handler broke"});
  EXPECT_THROW(std::rethrow_exception(thrown), std::runtime_error);  // the handler may tell kinds apart
}

}  // namespace
}  // namespace velmora::engine
