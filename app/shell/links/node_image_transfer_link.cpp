#include "app/shell/links/node_image_transfer_link.h"

#include <exception>
#include <memory>
#include <string_view>
#include <utility>

#include "app/canvas/nodes/node_image_store.h"
#include "app/model/interfaces/node_image_transfer.h"
#include "app/platform/log_file.h"
#include "app/sync/images/node_image_sync.h"

namespace velmora {

namespace {

// The storing step of a downloaded node image: into the cache under its own name, then its file.
// A cache that cannot be written gives none; the node shows its placeholder.
std::optional<QString> cacheVerifiedNodeImage(const std::string& reference, const QByteArray& bytes) {
  const std::size_t dot = reference.rfind('.');
  try {
    storeImageBytes(bytes, dot == std::string::npos ? std::string_view{} : std::string_view(reference).substr(dot + 1));
  } catch (const std::exception& error) {
    logInfo(std::string("Bild konnte nicht geholt werden: ") + error.what());
    return std::nullopt;
  }
  return localNodeImageFile(reference);
}

class SyncNodeImageTransfer final : public NodeImageTransfer {
 public:
  explicit SyncNodeImageTransfer(StateContainer& container)
      : download_(nodeImageDownloadHook(container, cacheVerifiedNodeImage)), upload_(nodeImageUploadHook(container)) {}

  void download(const std::string& reference, std::function<void(std::optional<QString> file)> done) override {
    download_(reference, std::move(done));
  }
  void upload(const std::string& reference, const QByteArray& bytes) override { upload_(reference, bytes); }

 private:
  NodeImageDownloadHook download_;
  NodeImageUploadHook upload_;
};

}  // namespace

void linkNodeImageTransfer(StateContainer& container) {
  container.override(nodeImageTransferProvider, [](Ref& ref) -> std::shared_ptr<NodeImageTransfer> {
    return std::make_shared<SyncNodeImageTransfer>(ref.container());
  });
}

}  // namespace velmora
