#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

namespace velmora {

// The image cache "bilder": stored node images named by the SHA-256 of their bytes. It lies in
// the per-user application support folder, beside the data folder; a data folder chosen with
// VELMORA_DATA_DIR (tests, portable runs) holds the cache itself, so nothing leaks outside it.
QString nodeImageFolder();

// Stores the bytes under "<sha-256 hex>.<extension>" (the extension without dots, lower case;
// "png" when nothing is left) unless that file exists, and gives the reference
// "bild:<sha-256 hex>.<extension>". Throws std::runtime_error when the file cannot be written.
std::string storeImageBytes(const QByteArray& bytes, std::string_view extension);

// The cache file that a well-formed reference names, whether it exists or not; none for any
// other text, so no path from another member reaches outside the cache.
std::optional<QString> imageFileOf(std::string_view reference);

}  // namespace velmora
