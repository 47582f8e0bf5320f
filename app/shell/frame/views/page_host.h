#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "app/shell/frame/screen_usage_observer.h"
#include "app/shell/frame/views/shell_pages.h"

namespace velmora {

class AppRouter;
class StateContainer;

// Shows the page of the router's location and swaps it at once, without animation, when the
// location changes: the old page goes, the entered location gets a new one and is counted.
class PageHost : public QWidget {
  Q_OBJECT

 public:
  PageHost(StateContainer& container, AppRouter& router, PageTable pages, QWidget* parent = nullptr);

  QWidget* page() const { return page_; }
  const std::string& location() const { return location_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void enter(const std::string& location);

  StateContainer& container_;
  AppRouter& router_;
  PageTable pages_;
  ScreenUsageObserver observer_;
  std::string location_;
  QPointer<QWidget> page_;
};

}  // namespace velmora
