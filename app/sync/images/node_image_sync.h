#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/state_container.h"

namespace velmora {

class SyncController;

// Node images travel only within a team space that is on the server; images of the personal
// space stay on this computer. Only a strict image reference ("bild:" + 64 lower-case hex
// digits + "." + extension) names an image: any other text from a node is never fetched.

// The image id (the SHA-256 in hex) of a strict reference; none for anything else.
std::optional<std::string> imageIdOfReference(std::string_view reference);

// Fetches the image of the reference from the active team space. Gives the bytes only when
// their SHA-256 is the image id; a 404, a personal space, a foreign reference, bytes that hash
// otherwise and any failure give none. Never raises: failures are logged (a 404 is not).
QCoro::Task<std::optional<QByteArray>> fetchNodeImage(SyncController& sync, std::string reference);

// Keeps checked bytes in the local image cache and gives the file of the reference.
using StoreVerifiedImage =
    std::function<std::optional<QString>(const std::string& reference, const QByteArray& bytes)>;

// fetchNodeImage, then the storing step with the checked bytes: the image's local file or none.
// Nothing reaches the store unless the bytes match. Never raises.
QCoro::Task<std::optional<QString>> downloadNodeImageWith(SyncController& sync, std::string reference,
                                                          StoreVerifiedImage store);

// Sends a stored image to the active team space; does nothing in the personal space or for a
// foreign reference. Never raises: failures are logged.
QCoro::Task<> sendNodeImage(SyncController& sync, std::string reference, QByteArray bytes);

// The same two in the canvas's hook shapes. Each use takes the sync controller of the profile
// open at that moment; `done` is called once, later, with the file or none.
using NodeImageDownloadHook =
    std::function<void(const std::string& reference, std::function<void(std::optional<QString> file)> done)>;
using NodeImageUploadHook = std::function<void(const std::string& reference, const QByteArray& bytes)>;
NodeImageDownloadHook nodeImageDownloadHook(StateContainer& container, StoreVerifiedImage store);
NodeImageUploadHook nodeImageUploadHook(StateContainer& container);

}  // namespace velmora
