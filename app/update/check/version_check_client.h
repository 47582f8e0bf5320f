#pragma once

#include <QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/update/check/own_app_version.h"
#include "app/update/check/version_check_result.h"

class QNetworkAccessManager;

namespace velmora {

// Asks the service's version endpoint, base address + "/api/version.php", which version is
// current. It holds an HTTP client of its own; it lives on the UI thread.
class VersionCheckClient {
 public:
  using VersionGetter = std::function<std::string()>;

  // The whole answer, not only its head, must arrive within this time.
  static constexpr std::chrono::milliseconds kAnswerTimeLimit{8'000};

  // trustedCertificates are trusted besides the system's; only tests pass any.
  explicit VersionCheckClient(std::string serviceBaseAddress, VersionGetter ownVersion = ownAppVersion,
                              std::chrono::milliseconds answerTimeLimit = kAnswerTimeLimit,
                              QList<QSslCertificate> trustedCertificates = {});
  ~VersionCheckClient();
  VersionCheckClient(const VersionCheckClient&) = delete;
  VersionCheckClient& operator=(const VersionCheckClient&) = delete;

  const std::string& serviceBaseAddress() const { return serviceBaseAddress_; }
  const std::string& endpoint() const { return endpoint_; }
  std::string ownVersion() const { return ownVersion_(); }
  std::chrono::milliseconds answerTimeLimit() const { return answerTimeLimit_; }
  const QList<QSslCertificate>& trustedCertificates() const { return trustedCertificates_; }
  QNetworkAccessManager& http() { return *http_; }

 private:
  std::string serviceBaseAddress_;
  std::string endpoint_;
  VersionGetter ownVersion_;
  std::chrono::milliseconds answerTimeLimit_;
  QList<QSslCertificate> trustedCertificates_;
  std::unique_ptr<QNetworkAccessManager> http_;
};

// One check. A status other than 200, or a body that is not a JSON object, gives none without a
// log line; every other failure (no connection, the time limit, a body that is no JSON, keys of
// the wrong kind) logs "Versionspruefung fehlgeschlagen: <error>" and gives none. Never throws.
// The client must outlive the check.
QCoro::Task<std::optional<VersionCheckResult>> fetchVersionInfo(VersionCheckClient& client);

}  // namespace velmora
