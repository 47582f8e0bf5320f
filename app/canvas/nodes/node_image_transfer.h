#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

namespace velmora {

// How stored node images travel to and from the current team space. The canvas only asks
// through these two hooks; the sync side installs its own at start-up. Until then (and in the
// personal space) nothing travels: a download gives none, an upload does nothing.
struct NodeImageTransfer {
  // Fetches the image of a well-formed reference into the cache and calls `done` once, later,
  // with its local file or none. Failures are the hook's to log; they give none.
  std::function<void(const std::string& reference, std::function<void(std::optional<QString> file)> done)> download;
  // Offers a stored image to the current team space; nobody waits for it.
  std::function<void(const std::string& reference, const QByteArray& bytes)> upload;
};

// Replaces the hooks; an empty hook falls back to doing nothing.
void setNodeImageTransfer(NodeImageTransfer transfer);

// Only well-formed references are ever handed to the download hook.
void downloadNodeImage(const std::string& reference, std::function<void(std::optional<QString> file)> done);
void uploadNodeImage(const std::string& reference, const QByteArray& bytes);

}  // namespace velmora
