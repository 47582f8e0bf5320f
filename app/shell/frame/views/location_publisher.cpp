#include "app/shell/frame/views/location_publisher.h"

#include <QPointer>
#include <QTimer>

#include "app/data/providers/core_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/library/search/recent_items_notifier.h"
#include "app/shell/frame/app_router.h"
#include "app/sync/sync_providers.h"
#include "app/model/weekplan/calendar/day_item_key.h"
#include "app/model/weekplan/events/week_plan_selection.h"

namespace velmora {

LocationPublisher::LocationPublisher(StateContainer& container, AppRouter& router, QObject* parent)
    : QObject(parent), container_(container), router_(router) {
  connect(&router_, &AppRouter::locationChanged, this, &LocationPublisher::schedulePublish);
  // A page's own selection matters only while that page is shown.
  board_ = publishOnChange(selectedBoardIdProvider, "/tasks");
  brainstorm_ = publishOnChange(selectedBrainstormIdProvider, "/brainstorm");
  day_ = publishOnChange(selectedDayProvider, "/home");
  // A switch of space publishes again on the same page: the presence belongs to the space.
  space_ = publishOnChange(currentSpaceIdProvider, nullptr);
  openItem_ = publishOnChange(openItemProvider, nullptr);
  schedulePublish();
}

template <class P>
Subscription LocationPublisher::publishOnChange(const P& provider, const char* onlyAtLocation) {
  return container_.listen(provider, [this, onlyAtLocation](const auto&) {
    if (onlyAtLocation == nullptr || router_.location() == onlyAtLocation) schedulePublish();
  });
}

void LocationPublisher::schedulePublish() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, [self = QPointer(this)] {
    if (!self) return;  // the frame went away meanwhile
    self->scheduled_ = false;
    self->publish();
  });
}

PageLocation LocationPublisher::currentPageLocation() const {
  const std::string& location = router_.location();
  if (location == "/tasks") return {"boards", container_.read(selectedBoardIdProvider)};
  if (location == "/brainstorm") return {"brainstorm", container_.read(selectedBrainstormIdProvider)};
  if (location == "/settings") return {"settings", std::nullopt};
  if (location == "/home") return {"home", dayItemKey(localDateOf(container_.read(selectedDayProvider)))};
  return {"weekplan", std::nullopt};
}

void LocationPublisher::publish() {
  const PageLocation where = currentPageLocation();
  PublishedLocation next{container_.read(currentSpaceIdProvider), where.section, where.item};
  if (const std::optional<OpenItem>& open = container_.read(openItemProvider)) {
    next.area = open->area;
    next.docId = open->documentId;
  }
  // A rebuild of the frame or a reload of a list leaves the member where they were: nothing to
  // tell, and the selection or the editing that the page sent since stays as it is.
  if (next == published_) return;
  published_ = next;
  if (where.item) {
    if (where.section == "boards") container_.notifier(recentItemsProvider).addRecentItem(HitKind::board, *where.item);
    if (where.section == "brainstorm") {
      container_.notifier(recentItemsProvider).addRecentItem(HitKind::brainstorm, *where.item);
    }
  }
  // The view of that document may have told more already (the task detail its editing, before
  // its open item reached here): the more specific presence stands.
  SyncController& sync = container_.notifier(syncControllerProvider);
  if (sync.ownPresence().area == next.area && sync.ownPresence().docId == next.docId) return;
  sync.setPresence(next.area, next.docId);
}

}  // namespace velmora
