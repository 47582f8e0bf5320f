/*
 * Checks that a file on disk still matches the announced package. The cheap checks on type and
 * size come first, so the bytes are read and their signature verified only for a regular file of
 * the right length.
 */
#include "app/update/download/verify_package_file.h"

#include <QFile>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/update/download/verify_update_signature.h"

namespace velmora {

bool verifyPackageFile(const std::string& path, const UpdatePackage& package, const std::string& publicKey) {
  try {
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::regular || error) {
      return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A failed file_size sets error, so a file that vanished after the type check gives false
    // here.
    if (error || size != package.size) return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // The size is checked on the bytes read too: the file may have changed since it was measured.
    if (static_cast<std::uint64_t>(bytes.size()) != package.size) return false;
    return verifyUpdateSignature(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                 package.signature, publicKey);
  } catch (...) {
    return false;
  }
}

}  // namespace velmora
