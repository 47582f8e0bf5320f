#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Calendar fields of a date-time, in its own zone (UTC or the platform's local zone).
// weekday: 1 = Monday to 7 = Sunday.
struct DateTimeFields {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int microsecond = 0;
  int weekday = 4;
};

// A point in time with microsecond precision and a mark that says whether it is read as UTC or
// as local time. The instant is the same either way; the mark decides which calendar fields it
// shows and whether its text ends in "Z". Local fields come from the platform's time zone.
class DateTime {
 public:
  // Microsecond counts that the readers accept: the stored form allows ±8.64e15 milliseconds.
  static constexpr std::int64_t kMaxMicroseconds = 8'640'000'000'000'000'000;

  // The epoch in UTC.
  DateTime() = default;

  // Calendar fields and texts hold for counts within ±kMaxMicroseconds.
  static DateTime fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc = false);
  static DateTime fromMillisecondsSinceEpoch(std::int64_t milliseconds, bool isUtc = false);

  // Builds from calendar fields (weekday is ignored). Fields outside their usual range carry
  // over like on a calendar: day 32 of January is 1 February, month 0 is December before.
  static DateTime utc(const DateTimeFields& fields);
  static DateTime local(const DateTimeFields& fields);
  static DateTime now();

  // The lenient ISO reader: "2024-05-01", "20240501T1030", "2024-05-01 10:30:00,5 +02:00", ...
  // A zone makes a UTC value (adjusted by the offset); no zone makes a local one. Gives none for
  // text outside the grammar, impossible calendar values and instants out of range.
  static std::optional<DateTime> parse(std::string_view text);

  std::int64_t microsecondsSinceEpoch() const { return microseconds_; }
  // Rounded down, so one microsecond before the epoch is -1.
  std::int64_t millisecondsSinceEpoch() const;
  bool isUtc() const { return isUtc_; }

  DateTime toUtc() const { return fromMicrosecondsSinceEpoch(microseconds_, true); }
  DateTime toLocal() const { return fromMicrosecondsSinceEpoch(microseconds_, false); }

  DateTimeFields fields() const;

  // YYYY-MM-DDTHH:MM:SS.mmm, three more digits when the microsecond part is not zero, and "Z"
  // for UTC. Years outside -9999..9999 take a sign and six digits.
  std::string toIsoString() const;

  // Equal when the instant and the UTC mark are equal; ordered by the instant alone.
  bool operator==(const DateTime&) const = default;
  std::weak_ordering operator<=>(const DateTime& other) const {
    return microseconds_ <=> other.microseconds_;
  }

 private:
  DateTime(std::int64_t microseconds, bool isUtc) : microseconds_(microseconds), isUtc_(isUtc) {}

  std::int64_t microseconds_ = 0;
  bool isUtc_ = true;
};

}  // namespace velmora
