#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "engine/binary_messenger.h"

namespace velmora {

// Fetches the paths that the native side collected for "velmora/open_file", imports them at the
// root of the current space, selects the last imported brainstorm and shows the brainstorm page.
// One loop runs at a time; a "filesOpened" during it is served by the running loop, which asks
// until the native side has nothing left. Files need a profile to go into: while none is open the
// paths stay where they are (with the native side, or here when they arrived as the profile
// closed), and the next profile that opens gets them. One object per process in the program.
class OpenFileChannelHandler {
 public:
  using GoToRoute = std::function<void(const std::string& location)>;

  OpenFileChannelHandler(StateContainer& container, engine::BinaryMessenger& messenger, GoToRoute goToRoute = {});

  bool busy() const { return busy_; }

  // Calls `done` when the loop ends, or at once when one is already running.
  void pullOpenedFiles(std::function<void()> done = {});

 private:
  friend void registerOpenFileChannel(OpenFileChannelHandler& handler);

  void takeNext();
  void importHeld();
  void finish();
  void profileOpened();

  StateContainer* container_;
  engine::BinaryMessenger* messenger_;
  GoToRoute goToRoute_;
  bool busy_ = false;
  std::vector<std::function<void()>> waiting_;
  // Paths taken from the native side that no profile has received yet.
  std::vector<std::string> held_;
  // A pull found no profile open; the next storage generation with one starts it again.
  bool waitingForProfile_ = false;
  Subscription generationWatch_;
  QObject context_;
};

inline constexpr const char* kOpenFileChannel = "velmora/open_file";

// Answers the channel's calls with the handler and starts one pull without waiting for it.
void registerOpenFileChannel(OpenFileChannelHandler& handler);

}  // namespace velmora
