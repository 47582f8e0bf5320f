#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The one rule for every interface through which a feature reaches another (the presence
// sender, the server session, the profile connector, the local API switch, the avatar images,
// the node image transfer, the file chooser): in a container that no link put a feature behind,
// the interface never throws from a user's action. It answers with its own "not available"
// result (nothing sent, no session, no picture, a cancelled dialog) and its first use logs one
// WARN line naming it, so a forgotten link shows in the log while a page tested on its own still
// works.
class UnlinkedWarning {
 public:
  explicit UnlinkedWarning(std::string_view interfaceName) : interfaceName_(interfaceName) {}

  // Logs the WARN line at the first call only.
  void warnOnce();

 private:
  std::string interfaceName_;
  bool warned_ = false;
};

}  // namespace velmora
