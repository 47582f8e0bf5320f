/*
 * Logs through `logWarning` once per `UnlinkedWarning` object; the flag is set before logging, so
 * later calls return silently.
 */
#include "app/model/interfaces/unlinked_interface.h"

#include "app/platform/log_file.h"

namespace velmora {

void UnlinkedWarning::warnOnce() {
  if (warned_) return;
  warned_ = true;
  logWarning(interfaceName_ + ": no feature is linked behind it in this container; it answers as not available");
}

}  // namespace velmora
