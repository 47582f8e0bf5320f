/*
 * Decides when to ask for feedback, from two values in the ui_state box: the time of the first
 * look and a flag that the prompt was answered. shouldAskForFeedback reads both and stores the
 * time when it is missing; markFeedbackAsked sets the flag and raises the counter the rule
 * watches, which makes it run again.
 */
#include "app/update/feedback/feedback_prompt.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/data/records/date_time.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/ui_state_keys.h"
#include "app/data/store/box.h"

namespace velmora {
namespace {

// A duration from the stored time, not calendar days.
constexpr std::int64_t kFeedbackDelayMicroseconds = 5LL * 24 * 60 * 60 * 1'000'000;

std::optional<DateTime> storedFeedbackSince(const store::Box& uiState) {
  const store::Value stored = uiState.getValue(store::Key(kFeedbackSinceKey));
  const auto* text = stored.getIf<std::string>();
  if (!text) return std::nullopt;
  return DateTime::parse(*text);
}

}  // namespace

bool shouldAskForFeedback(Ref& ref) {
  ref.watch(feedbackPromptRefreshProvider);
  const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen();
  if (!uiState) return false;
  const store::Value asked = uiState->getValue(store::Key(kFeedbackAskedKey));
  if (const auto* flag = asked.getIf<bool>(); flag && *flag) return false;
  const DateTime now = DateTime::now();
  const std::optional<DateTime> since = storedFeedbackSince(*uiState);
  if (!since) {
    // The first look (or a value nobody can read): the five days start now.
    uiState->putValue(store::Key(kFeedbackSinceKey), store::Value(now.toIsoString()));
    return false;
  }
  // Exactly five days, 432,000,000,000 microseconds, is enough; a clock set back before the stored
  // time gives a negative difference and so false.
  return now.microsecondsSinceEpoch() - since->microsecondsSinceEpoch() >= kFeedbackDelayMicroseconds;
}

void markFeedbackAsked(StateContainer& container) {
  if (const std::shared_ptr<store::Box> uiState = uiStateBoxIfOpen()) {
    uiState->putValue(store::Key(kFeedbackAskedKey), store::Value(true));
  }
  // Raised after the flag is stored, because the rule reads the flag when it runs again.
  container.notifier(feedbackPromptRefreshProvider).update([](int count) { return count + 1; });
}

}  // namespace velmora
