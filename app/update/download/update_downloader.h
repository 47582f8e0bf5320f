#pragma once

#include <QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/update/check/update_package.h"

class QNetworkAccessManager;

namespace velmora {

// A downloaded and verified package: the file, alone in a private folder made for it.
struct PackageFile {
  std::string path;
  std::string folder;

  bool operator==(const PackageFile&) const = default;
};

// Downloads packages into fresh private folders of the temporary folder and checks them against
// the program's public key. It holds an HTTP client of its own; it lives on the UI thread.
class UpdateDownloader {
 public:
  // 200 MiB; a package of exactly that size is allowed.
  static constexpr std::uint64_t kMaxPackageBytes = 209'715'200;
  // Until the response head; the body may take as long as it needs.
  static constexpr std::chrono::milliseconds kHeadTimeLimit{30'000};

  // publicKey: the Ed25519 key as standard Base64 of 32 bytes. trustedCertificates are trusted
  // besides the system's; only tests pass any.
  UpdateDownloader(std::string temporaryFolder, std::string publicKey,
                   std::chrono::milliseconds headTimeLimit = kHeadTimeLimit,
                   QList<QSslCertificate> trustedCertificates = {});
  ~UpdateDownloader();
  UpdateDownloader(const UpdateDownloader&) = delete;
  UpdateDownloader& operator=(const UpdateDownloader&) = delete;

  const std::string& temporaryFolder() const { return temporaryFolder_; }
  const std::string& publicKey() const { return publicKey_; }
  std::chrono::milliseconds headTimeLimit() const { return headTimeLimit_; }
  const QList<QSslCertificate>& trustedCertificates() const { return trustedCertificates_; }
  QNetworkAccessManager& http() { return *http_; }

 private:
  std::string temporaryFolder_;
  std::string publicKey_;
  std::chrono::milliseconds headTimeLimit_;
  QList<QSslCertificate> trustedCertificates_;
  std::unique_ptr<QNetworkAccessManager> http_;
};

// Downloads the package chunk by chunk to its file and keeps it only when it has exactly the
// announced size and its signature verifies. The file is named after the address's last path
// segment, which must be a plain name; it is created exclusively in a new owner-only folder, so
// nothing of that name elsewhere is opened, and every failure deletes the file with its folder.
// Each outcome logs its line. Never throws; the downloader must outlive the download.
QCoro::Task<std::optional<PackageFile>> downloadUpdatePackage(UpdateDownloader& downloader,
                                                              const UpdatePackage& package);

// 1 to 100 of A-Z, a-z, 0-9, ".", "_" and "-", not beginning with ".".
bool isPlainPackageName(std::string_view name);

// Deletes the file when it exists and ignores every failure.
void deleteQuietly(const std::string& file);
// The file, then its folder when that is empty; failures are ignored.
void deletePackageQuietly(const PackageFile& package);

// "velmora-paket-" followed by six letters or digits: the folder a download makes for its package.
bool isPackageFolderName(std::string_view name);

// Deletes what earlier runs left in the temporary folder: every file (not folder) whose name
// starts with "velmora-update-" (install scripts and launchers), and every package folder
// (isPackageFolderName) that is a real folder owned by this user, with its contents; a link of
// that name is left alone. Never throws.
void cleanUpdateLeftovers(const std::string& temporaryFolder);

}  // namespace velmora
