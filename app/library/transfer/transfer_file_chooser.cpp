/*
 * Keeps one chooser, built on first use, whose members callers share.
 */
#include "app/library/transfer/transfer_file_chooser.h"

namespace velmora {

TransferFileChooser& transferFileChooser() {
  static TransferFileChooser chooser;
  return chooser;
}

}  // namespace velmora
