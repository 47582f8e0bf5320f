#pragma once

#include <QObject>
#include <optional>
#include <string>

#include "app/core/state_container.h"

namespace velmora {

class AppRouter;

// Where the user is, as the recent items and the live presence see it.
struct PageLocation {
  std::string section;
  std::optional<std::string> item;
  friend bool operator==(const PageLocation&, const PageLocation&) = default;
};

// Tells the recent-items list and the own presence where the user is, once per change of the
// location, of what the shown page selects (board, brainstorm, week-plan day), of the current
// space or of the open item. It publishes after the current turn of the event loop, never from
// inside a change, so it may change state holders freely.
class LocationPublisher : public QObject {
  Q_OBJECT

 public:
  LocationPublisher(StateContainer& container, AppRouter& router, QObject* parent = nullptr);

  // The frame calls it whenever it is rebuilt.
  void schedulePublish();

  // The section and item of the router's location now.
  PageLocation currentPageLocation() const;

 private:
  void publish();
  template <class P>
  Subscription publishOnChange(const P& provider, const char* onlyAtLocation);

  // What the last publish told: the space, and the area and document of the page or open item.
  struct PublishedLocation {
    std::string spaceId;
    std::optional<std::string> area;
    std::optional<std::string> docId;
    friend bool operator==(const PublishedLocation&, const PublishedLocation&) = default;
  };

  StateContainer& container_;
  AppRouter& router_;
  bool scheduled_ = false;
  std::optional<PublishedLocation> published_;
  Subscription board_, brainstorm_, day_, space_, openItem_;
};

}  // namespace velmora
