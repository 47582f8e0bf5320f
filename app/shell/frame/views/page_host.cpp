#include "app/shell/frame/views/page_host.h"

#include <utility>

#include "app/shell/frame/app_router.h"

namespace velmora {

PageHost::PageHost(StateContainer& container, AppRouter& router, PageTable pages, QWidget* parent)
    : QWidget(parent), container_(container), router_(router), pages_(std::move(pages)), observer_(container) {
  connect(&router_, &AppRouter::locationChanged, this, [this] { enter(router_.location()); });
  enter(router_.location());
}

void PageHost::enter(const std::string& location) {
  if (page_ && location == location_) return;
  if (page_) {
    // A page may be the sender of the navigation that replaces it: it goes after this turn.
    page_->hide();
    page_->deleteLater();
  }
  location_ = location;
  auto found = pages_.find(location);
  page_ = found != pages_.end() ? found->second(container_) : new RouteErrorPage(location);
  page_->setParent(this);
  page_->setObjectName(QString::fromStdString(location));
  page_->setGeometry(rect());
  page_->show();
  observer_.didEnter(location);
}

void PageHost::resizeEvent(QResizeEvent*) {
  if (page_) page_->setGeometry(rect());
}

}  // namespace velmora
