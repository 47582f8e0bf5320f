#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

#include "app/model/canvas/image_cache.h"

namespace velmora {

// The local file a node's imagePath shows, when it is here: the cache file of a reference, or a
// plain path that names a regular file on a local disk. Network, UNC and device paths give none
// unopened, and a "bild:" text that is not a well-formed reference names no file at all.
std::optional<QString> localNodeImageFile(std::string_view path);

// A plain imagePath that may be opened (read, copied to the clipboard).
bool isOpenablePlainImagePath(std::string_view path);

}  // namespace velmora
