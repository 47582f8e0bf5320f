#pragma once

#include <QObject>
#include <QCoroTask>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/records/date_time.h"

class QNetworkAccessManager;

namespace velmora {

struct UsageCount {
  std::string name;
  std::int64_t count = 0;

  bool operator==(const UsageCount&) const = default;
};

// The usage counts of the process, per day, held in memory only and uploaded to the service:
// at the first count of a new day, on the timer when the last accepted upload is old enough, and
// when the application exits. Everything runs on the UI thread.
//
// One upload runs at a time. An upload sends a copy of the counts and, once accepted, subtracts
// exactly that copy, so counts made meanwhile stay for the next one; a second upload that
// overlapped the first would send those same counts again.
class UsageReporter : public QObject {
  Q_OBJECT

 public:
  using Clock = std::function<DateTime()>;

  static constexpr std::size_t kMaxNames = 64;
  static constexpr std::chrono::milliseconds kRequestTimeout{10'000};
  // How long the exit may wait for the service in all. The process should be gone within a
  // second of its window closing, and a service that does not answer must not hold it there;
  // counts that miss it are lost with the process, as counts always are on a crash.
  static constexpr std::chrono::milliseconds kExitBudget{500};
  // How old the last accepted upload must be before the timer sends again: 4 hours.
  static constexpr std::int64_t kResendAfterMicroseconds = 14'400'000'000;

  // baseAddress is the service's sync address; uploads go to baseAddress + "/usage".
  explicit UsageReporter(std::string baseAddress, Clock clock = &DateTime::now,
                         std::chrono::milliseconds requestTimeout = kRequestTimeout,
                         std::chrono::milliseconds exitBudget = kExitBudget);
  ~UsageReporter() override;

  const std::string& baseAddress() const { return baseAddress_; }
  // In the order in which the names were first counted.
  const std::vector<UsageCount>& counts() const { return counts_; }
  // The day of the counts not yet accepted; none before the first count.
  const std::optional<std::string>& day() const { return day_; }
  // When the service last accepted an upload; none before the first time.
  const std::optional<DateTime>& lastSent() const { return lastSent_; }

  // Counts one use of the name. On the first count of a new day it starts the upload of the
  // old day's counts first, without waiting for it.
  void recordUsage(std::string_view name);

  // Uploads the current counts; waits for an upload already running, then sends what is left.
  // Completes when the upload was accepted, refused, failed or timed out; never throws.
  QCoro::Task<> sendUsageCounts();

  // The upload before the application exits: like sendUsageCounts, but the wait for an upload
  // already running and the upload of what is left share one deadline, the exit budget from
  // now by the reporter's clock. What is not accepted by then stays counted.
  QCoro::Task<> sendUsageCountsBeforeExit();

  // The timer's tick: sends when there are counts and no upload has been accepted for 4 hours.
  QCoro::Task<> sendUsageIfDue();

 signals:
  void uploadEnded();

 private:
  std::string todayKey() const;
  QNetworkAccessManager& http();
  // Without a deadline (microseconds since the epoch, on clock_) every request gets the full
  // time-out.
  QCoro::Task<> upload(std::optional<std::int64_t> deadline);
  // The time left until the deadline, at most the exit budget; zero once it has passed.
  std::chrono::milliseconds timeLeft(std::int64_t deadline) const;
  // The outcome of one POST: true when the service accepted it; logs every other outcome.
  QCoro::Task<bool> post(std::string body, std::chrono::milliseconds timeout);
  void subtractSent(const std::vector<UsageCount>& sent);

  std::string baseAddress_;
  Clock clock_;
  std::chrono::milliseconds requestTimeout_;
  std::chrono::milliseconds exitBudget_;
  QNetworkAccessManager* http_ = nullptr;  // made at the first upload
  std::vector<UsageCount> counts_;
  std::optional<std::string> day_;
  std::optional<DateTime> lastSent_;
  bool uploading_ = false;
};

// The service's sync address built into the program; it does not follow the sync server setting.
std::string builtInUsageAddress();

}  // namespace velmora
