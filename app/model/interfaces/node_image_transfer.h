#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/state_container.h"
#include "app/model/interfaces/unlinked_interface.h"

namespace velmora {

// How stored node images travel to and from the current team space: the canvas asks, sync
// carries them. In the personal space nothing travels: a download gives none, an upload does
// nothing. Only strict image references ("bild:<sha-256>.<extension>") are handed in.
class NodeImageTransfer {
 public:
  virtual ~NodeImageTransfer() = default;
  // Fetches the referenced image into the image cache and calls `done` once with its local
  // file or none. Failures are the transfer's to log; they give none.
  virtual void download(const std::string& reference, std::function<void(std::optional<QString> file)> done) = 0;
  // Offers a stored image to the current team space; nobody waits for it.
  virtual void upload(const std::string& reference, const QByteArray& bytes) = 0;
};

// Nothing travels: a download gives none at once; see unlinked_interface.h.
class UnlinkedNodeImageTransfer final : public NodeImageTransfer {
 public:
  void download(const std::string&, std::function<void(std::optional<QString>)> done) override {
    warning_.warnOnce();
    if (done) done(std::nullopt);
  }
  void upload(const std::string&, const QByteArray&) override { warning_.warnOnce(); }

 private:
  UnlinkedWarning warning_{"NodeImageTransfer"};
};

// The shell puts sync's transfer here, with the canvas's image cache as its store.
inline const Provider<std::shared_ptr<NodeImageTransfer>> nodeImageTransferProvider{
    [](Ref&) -> std::shared_ptr<NodeImageTransfer> { return std::make_shared<UnlinkedNodeImageTransfer>(); }};

inline NodeImageTransfer& nodeImageTransfer(StateContainer& container) {
  return *container.read(nodeImageTransferProvider);
}

}  // namespace velmora
