/*
 * Builds the text that UsageReporter compares to notice a new day.
 */
#include "app/model/usage/usage_day_key.h"

namespace velmora {

namespace {

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::string usageDayKey(const DateTime& at) {
  // Converted before the fields are read, so the day changes at local midnight.
  const DateTimeFields local = at.toLocal().fields();
  return std::to_string(local.year) + "-" + twoDigits(local.month) + "-" + twoDigits(local.day);
}

}  // namespace velmora
