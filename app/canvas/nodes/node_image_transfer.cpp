/*
 * Passes image transfers on to one installed pair of hooks, after checking that the hook is set
 * and the reference well-formed.
 */
#include "app/canvas/nodes/node_image_transfer.h"

#include "app/model/canvas/image_reference.h"

namespace velmora {

namespace {

NodeImageTransfer& installedTransfer() {
  // Created on first use, so hooks can be installed at any time during start-up.
  static NodeImageTransfer transfer;
  return transfer;
}

}  // namespace

void setNodeImageTransfer(NodeImageTransfer transfer) { installedTransfer() = std::move(transfer); }

void downloadNodeImage(const std::string& reference, std::function<void(std::optional<QString> file)> done) {
  const auto& download = installedTransfer().download;
  if (!download || !imageReferenceFileName(reference)) {
    // Here the callback runs before this function returns, so callers must be ready for an
    // immediate answer.
    if (done) done(std::nullopt);
    return;
  }
  download(reference, std::move(done));
}

void uploadNodeImage(const std::string& reference, const QByteArray& bytes) {
  const auto& upload = installedTransfer().upload;
  if (upload && imageReferenceFileName(reference)) upload(reference, bytes);
}

}  // namespace velmora
