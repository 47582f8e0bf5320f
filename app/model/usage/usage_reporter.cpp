#include "app/model/usage/usage_reporter.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/model/service/http_answer.h"
#include "app/platform/log_file.h"
#include "app/platform/log_text.h"
#include "app/platform/service_address.h"
#include "app/model/usage/usage_day_key.h"

namespace velmora {

namespace {

// The service answers an upload with a short status text at most.
constexpr std::int64_t kMaxUsageAnswerBytes = 64 * 1024;

std::string uploadBody(const std::string& day, const std::vector<UsageCount>& counts) {
  nlohmann::ordered_json events = nlohmann::ordered_json::object();
  for (const UsageCount& entry : counts) events[entry.name] = entry.count;
  const nlohmann::ordered_json body{{"day", day}, {"events", std::move(events)}};
  // Names come from the callers; a stray byte must not keep the rest from going out.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string secondsText(std::chrono::milliseconds duration) {
  const auto ms = duration.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// Marks the reporter idle again however the upload ends, and wakes those waiting for their turn.
class UploadTurn {
 public:
  UploadTurn(UsageReporter& reporter, bool& uploading) : reporter_(&reporter), uploading_(uploading) {
    uploading_ = true;
  }
  UploadTurn(const UploadTurn&) = delete;
  UploadTurn& operator=(const UploadTurn&) = delete;
  ~UploadTurn() {
    if (reporter_.isNull()) return;
    uploading_ = false;
    emit reporter_->uploadEnded();
  }

 private:
  QPointer<UsageReporter> reporter_;
  bool& uploading_;
};

}  // namespace

std::string builtInUsageAddress() { return syncAddressOf(serviceBaseAddress()); }

UsageReporter::UsageReporter(std::string baseAddress, Clock clock, std::chrono::milliseconds requestTimeout,
                             std::chrono::milliseconds exitBudget)
    : baseAddress_(std::move(baseAddress)),
      clock_(std::move(clock)),
      requestTimeout_(requestTimeout),
      exitBudget_(exitBudget) {}

UsageReporter::~UsageReporter() = default;

std::string UsageReporter::todayKey() const { return usageDayKey(clock_()); }

QNetworkAccessManager& UsageReporter::http() {
  if (http_ == nullptr) {
    http_ = new QNetworkAccessManager(this);
    // A redirect is an answer other than acceptance, not a second place to send the counts.
    http_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  }
  return *http_;
}

void UsageReporter::recordUsage(std::string_view name) {
  const std::string today = todayKey();
  // With nothing counted, no count belongs to the stored day any more: a new day starts
  // without an upload, and its counts are not sent under the day before.
  if (counts_.empty()) day_ = today;
  // The upload takes its copy before this count is added, so the count belongs to the new
  // period. While an upload runs, it already carries the old day's counts.
  if (day_ != today && !uploading_) static_cast<void>(sendUsageCounts());

  auto found = std::find_if(counts_.begin(), counts_.end(),
                            [&](const UsageCount& entry) { return entry.name == name; });
  if (found != counts_.end()) {
    ++found->count;
  } else if (counts_.size() < kMaxNames) {
    counts_.push_back({std::string(name), 1});
  }
}

QCoro::Task<> UsageReporter::sendUsageCounts() { return upload(std::nullopt); }

QCoro::Task<> UsageReporter::sendUsageCountsBeforeExit() {
  return upload(clock_().microsecondsSinceEpoch() + exitBudget_.count() * 1000);
}

std::chrono::milliseconds UsageReporter::timeLeft(std::int64_t deadline) const {
  const std::int64_t left = (deadline - clock_().microsecondsSinceEpoch()) / 1000;
  // A clock set back must not stretch the wait past the budget.
  return std::chrono::milliseconds(std::clamp<std::int64_t>(left, 0, exitBudget_.count()));
}

QCoro::Task<> UsageReporter::upload(std::optional<std::int64_t> deadline) {
  QPointer<UsageReporter> self(this);
  while (uploading_) {
    if (!deadline) {
      co_await qCoro(this, &UsageReporter::uploadEnded);
    } else if (const std::chrono::milliseconds left = timeLeft(*deadline); left.count() > 0) {
      static_cast<void>(co_await qCoro(this, &UsageReporter::uploadEnded, left));
    } else {
      co_return;
    }
    if (self.isNull()) co_return;
  }
  if (counts_.empty()) co_return;
  const std::chrono::milliseconds timeout = deadline ? timeLeft(*deadline) : requestTimeout_;
  if (timeout.count() == 0) co_return;

  UploadTurn turn(*this, uploading_);
  const std::vector<UsageCount> sent = counts_;
  bool accepted = false;
  try {
    accepted = co_await post(uploadBody(day_.value_or(todayKey()), sent), timeout);
  } catch (const std::exception& error) {
    logInfo("Nutzungszahlen nicht geschickt: " + logExcerpt(error.what()));
  }
  if (self.isNull() || !accepted) co_return;
  subtractSent(sent);
  day_ = todayKey();
  lastSent_ = clock_();
}

QCoro::Task<> UsageReporter::sendUsageIfDue() {
  if (counts_.empty() || uploading_) co_return;
  if (lastSent_ &&
      clock_().microsecondsSinceEpoch() - lastSent_->microsecondsSinceEpoch() < kResendAfterMicroseconds) {
    co_return;
  }
  co_await sendUsageCounts();
}

QCoro::Task<bool> UsageReporter::post(std::string body, std::chrono::milliseconds timeout) {
  QNetworkRequest request(QUrl(QString::fromStdString(baseAddress_ + "/usage")));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
  // Only the status counts; the body is read and capped all the same, so that a service
  // answering without end takes no memory.
  const HttpAnswer answer =
      co_await awaitHttpAnswer(http().post(request, QByteArray::fromStdString(body)), timeout, kMaxUsageAnswerBytes);
  if (answer.failure == kRequestDropped) co_return false;  // the reporter went, and its client with it
  if (answer.timedOut) {
    logInfo("Nutzungszahlen nicht geschickt: no answer within " + secondsText(timeout));
    co_return false;
  }
  if (!answer.reached) {
    logInfo("Nutzungszahlen nicht geschickt: " + logExcerpt(answer.failure));
    co_return false;
  }
  if (answer.status != 200) {
    logInfo("Nutzungszahlen abgelehnt: " + std::to_string(answer.status));
    co_return false;
  }
  co_return true;
}

void UsageReporter::subtractSent(const std::vector<UsageCount>& sent) {
  for (const UsageCount& entry : sent) {
    auto found = std::find_if(counts_.begin(), counts_.end(),
                              [&](const UsageCount& current) { return current.name == entry.name; });
    if (found == counts_.end()) continue;
    found->count -= entry.count;
    if (found->count < 1) counts_.erase(found);
  }
}

}  // namespace velmora
