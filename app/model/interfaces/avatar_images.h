#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/core/state_container.h"
#include "app/model/interfaces/unlinked_interface.h"

namespace velmora {

// The profile pictures that server accounts keep on the sync server, as the avatar views ask
// for them: from sync's avatar cache, or downloaded from the sync server of the profile open at
// that moment.
class AvatarImages {
 public:
  virtual ~AvatarImages() = default;
  // Calls `done` once with the local file of the user's picture named by `hash`, or with none.
  virtual void loadServerPicture(const QString& userId, const QString& hash,
                                 std::function<void(std::optional<QString> file)> done) = 0;
};

// No server pictures: an avatar shows its initials; see unlinked_interface.h.
class UnlinkedAvatarImages final : public AvatarImages {
 public:
  void loadServerPicture(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override {
    warning_.warnOnce();
    if (done) done(std::nullopt);
  }

 private:
  UnlinkedWarning warning_{"AvatarImages"};
};

// The shell puts sync's avatar cache here (linkSync).
inline const Provider<std::shared_ptr<AvatarImages>> avatarImagesProvider{
    [](Ref&) -> std::shared_ptr<AvatarImages> { return std::make_shared<UnlinkedAvatarImages>(); }};

inline std::shared_ptr<AvatarImages> avatarImages(StateContainer& container) {
  return container.read(avatarImagesProvider);
}

}  // namespace velmora
