#include "app/update/check/version_check_client.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <stdexcept>

#include "app/data/records/bounded_json.h"
#include "app/model/service/http_answer.h"
#include "app/data/records/json_fields.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/update/check/compare_versions.h"
#include "app/update/check/json_text.h"
#include "app/update/check/service_request.h"

namespace velmora {

namespace {

// A version answer is a few hundred bytes; anything near this is not one.
constexpr qsizetype kMaxVersionAnswerBytes = 1024 * 1024;

struct Answer {
  int status = 0;
  QByteArray body;
};

std::string limitText(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// GET with one deadline over the whole exchange, so a service that trickles its answer cannot
// hold the start of the update for ever, and its body capped as it arrives.
QCoro::Task<std::optional<Answer>> getWholeAnswer(QNetworkAccessManager& http, const QNetworkRequest& request,
                                                  std::chrono::milliseconds timeLimit) {
  HttpAnswer answer = co_await awaitHttpAnswer(http.get(request), timeLimit, kMaxVersionAnswerBytes);
  if (answer.failure == kRequestDropped) co_return std::nullopt;  // the client went, and its replies with it
  if (answer.tooLarge) throw std::runtime_error("answer larger than " + std::to_string(kMaxVersionAnswerBytes) + " bytes");
  if (answer.timedOut) throw std::runtime_error("no complete answer within " + limitText(timeLimit));
  if (!answer.reached) throw std::runtime_error(answer.failure);
  co_return Answer{answer.status, std::move(answer.body)};
}

// "latest" and "paket" are keyed by platform; absent or null is no entry, anything but an object
// is a broken answer.
const Json* platformEntries(const Json& body, const char* key) {
  const auto found = body.find(key);
  if (found == body.end() || found->is_null()) return nullptr;
  if (!found->is_object()) throw std::runtime_error(std::string("\"") + key + "\" is not an object");
  return &*found;
}

// The platform whose versions and packages the service names for this program.
constexpr const char* kPlatformKey = "windows";

UpdateOffer offerOf(const Json& body, std::string version, const std::string& base) {
  const JsonFields fields(body);
  UpdateOffer offer;
  offer.version = std::move(version);
  offer.downloadUrl = fields.textOr("download", base + "/downloads.php");
  offer.notesUrl = fields.textOr("notes", base + "/changelog.php");
  if (const Json* packages = platformEntries(body, "paket")) {
    const auto entry = packages->find(kPlatformKey);
    if (entry != packages->end()) offer.package = parseUpdatePackage(*entry, base);
  }
  return offer;
}

}  // namespace

VersionCheckClient::VersionCheckClient(std::string serviceBaseAddress, VersionGetter ownVersion,
                                       std::chrono::milliseconds answerTimeLimit,
                                       QList<QSslCertificate> trustedCertificates)
    : serviceBaseAddress_(std::move(serviceBaseAddress)),
      endpoint_(serviceBaseAddress_ + "/api/version.php"),
      ownVersion_(std::move(ownVersion)),
      answerTimeLimit_(answerTimeLimit),
      trustedCertificates_(std::move(trustedCertificates)),
      http_(std::make_unique<QNetworkAccessManager>()) {
  // A redirect is an answer other than 200, not a second place to ask.
  http_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

VersionCheckClient::~VersionCheckClient() = default;

QCoro::Task<std::optional<VersionCheckResult>> fetchVersionInfo(VersionCheckClient& client) {
  try {
    VersionCheckResult result;
    result.ownVersion = client.ownVersion();
    const std::string base = client.serviceBaseAddress();
    const std::optional<Answer> answer =
        co_await getWholeAnswer(client.http(), serviceRequest(client.endpoint(), client.trustedCertificates()),
                                client.answerTimeLimit());
    if (!answer || answer->status != 200) co_return std::nullopt;

    const Json body = parseBoundedJsonOrThrow(answer->body.toStdString(), "the answer");
    if (!body.is_object()) co_return std::nullopt;

    if (const Json* latest = platformEntries(body, "latest")) result.latest = nonEmptyTextOf(*latest, kPlatformKey);
    if (result.latest && compareVersions(*result.latest, result.ownVersion) == 1) {
      result.offer = offerOf(body, *result.latest, base);
    }
    const auto minimum = body.find("minimum");
    if (minimum != body.end()) result.minimum = parseMinimumVersion(*minimum);
    co_return result;
  } catch (const std::exception& error) {
    logInfo("Versionspruefung fehlgeschlagen: " + logExcerpt(error.what()));
  } catch (...) {
    logInfo("Versionspruefung fehlgeschlagen: unknown error");
  }
  co_return std::nullopt;
}

}  // namespace velmora
