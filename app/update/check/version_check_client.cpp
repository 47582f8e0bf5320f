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

// GET with one deadline over the whole exchange: the reply's own transfer time-out only measures
// silence, so a service that trickles its answer would hold the start of the update for ever.
// The body is read as it arrives and capped: a service that streams without end is cut at the
// cap or at the deadline, whichever comes first, and never held whole in memory.
QCoro::Task<std::optional<Answer>> getWholeAnswer(QNetworkAccessManager& http, const QNetworkRequest& request,
                                                  std::chrono::milliseconds timeLimit) {
  QNetworkReply* reply = http.get(request);
  QPointer<QNetworkReply> guard(reply);
  bool timedOut = false;
  bool tooLarge = false;
  QByteArray body;
  QElapsedTimer elapsed;
  elapsed.start();
  // The local timer is the context of every connection, so none outlives this frame.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
    timedOut = true;
    reply->abort();
  });
  deadline.start(timeLimit);
  QObject::connect(reply, &QNetworkReply::readyRead, &deadline, [&, reply] {
    const QByteArray chunk = reply->readAll();  // drained even when dropped
    if (timedOut || tooLarge) return;
    if (body.size() + chunk.size() > kMaxVersionAnswerBytes) {
      tooLarge = true;
    } else {
      body += chunk;
      // A body that streams without pause keeps the event loop busy; the limit holds anyway.
      timedOut = elapsed.hasExpired(timeLimit.count());
    }
    if (timedOut || tooLarge) QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
  });

  co_await reply;
  if (guard.isNull()) co_return std::nullopt;  // the client went, and its replies with it
  deadline.stop();
  reply->deleteLater();
  if (tooLarge) throw std::runtime_error("answer larger than " + std::to_string(kMaxVersionAnswerBytes) + " bytes");
  if (timedOut) throw std::runtime_error("no complete answer within " + limitText(timeLimit));
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) throw std::runtime_error(reply->errorString().toStdString());
  body += reply->readAll();
  if (body.size() > kMaxVersionAnswerBytes) {
    throw std::runtime_error("answer larger than " + std::to_string(kMaxVersionAnswerBytes) + " bytes");
  }
  co_return Answer{status.toInt(), std::move(body)};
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
