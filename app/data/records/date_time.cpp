/*
 * Converts between microsecond counts since 1970, calendar fields and ISO text. UTC fields are
 * worked out by day arithmetic alone; local ones come from the platform's time functions, so they
 * depend on the time zone in force when asked. Parsing finds the year digits, lets a cursor read
 * the rest, checks the calendar ranges and only then computes the instant. Counts before 1970 are
 * negative, so they are split into days and seconds with floorDiv, which keeps the remainders from
 * going below zero.
 */
#include "app/data/records/date_time.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace velmora {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;
// A little more than the years that DateTime::kMaxMicroseconds spans on either side of 1970.
constexpr int kYearLimit = 275'761;

// Plain division rounds toward zero, so a negative quotient with a remainder needs one less. For
// -1 and 1000 the quotient is 0, the remainder -1 and the signs differ, which gives -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Counting years from March puts the leap day at the end of the year, where it shifts no other
  // month. For 1970-01-01 the year becomes 1969, which is era 4 and year 369 of it, and the day of
  // the year 306; the total is 719468, which the last line takes off to give 0.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146'097 + dayOfEra - 719'468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

CivilDate civilFromDays(std::int64_t days) {
  days += 719'468;
  const std::int64_t era = floorDiv(days, 146'097);
  const std::int64_t dayOfEra = days - era * 146'097;
  // The three terms take out the leap days before dividing by 365. On the last day of an era,
  // 146096, they give 146096 - 100 + 4 - 1 = 145999 and so year 399; plain division would give
  // 400.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  // Month index 0 is March, so 10 and 11 are January and February, which belong to the next
  // calendar year.
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 1970-01-01 was a Thursday.
int isoWeekday(std::int64_t days) {
  // Day 0 gives 3 and so weekday 4. Day -4 gives -1, which the floored remainder turns into 6 and
  // so weekday 7, a Sunday.
  const std::int64_t fromMonday = days + 3;
  return static_cast<int>(fromMonday - floorDiv(fromMonday, 7) * 7) + 1;
}

int daysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Microseconds of the calendar fields read as UTC; months outside 1..12 carry into the year.
std::int64_t utcMicroseconds(const DateTimeFields& f) {
  // Month 14 has index 13, so it becomes month 2 of the next year.
  const std::int64_t monthIndex = static_cast<std::int64_t>(f.month) - 1;
  const std::int64_t year = f.year + floorDiv(monthIndex, 12);
  const std::int64_t month = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
  // Counting from the first of the month lets a day number such as 0 or 40 carry into the
  // neighbouring month.
  const std::int64_t days = daysFromCivil(year, month, 1) + f.day - 1;
  const std::int64_t seconds = static_cast<std::int64_t>(f.hour) * 3600 + f.minute * 60 + f.second;
  return days * kMicrosPerDay + seconds * kMicrosPerSecond + f.millisecond * 1000 + f.microsecond;
}

// microsOfDay must lie within one day, from 0 up to but not including kMicrosPerDay; both callers
// get it as a floored remainder.
DateTimeFields fieldsOfDays(std::int64_t days, std::int64_t microsOfDay) {
  const CivilDate date = civilFromDays(days);
  DateTimeFields f;
  f.year = static_cast<int>(date.year);
  f.month = date.month;
  f.day = date.day;
  f.hour = static_cast<int>(microsOfDay / (3600 * kMicrosPerSecond));
  f.minute = static_cast<int>(microsOfDay / (60 * kMicrosPerSecond) % 60);
  f.second = static_cast<int>(microsOfDay / kMicrosPerSecond % 60);
  f.millisecond = static_cast<int>(microsOfDay / 1000 % 1000);
  f.microsecond = static_cast<int>(microsOfDay % 1000);
  f.weekday = isoWeekday(days);
  return f;
}

DateTimeFields utcFields(std::int64_t microseconds) {
  const std::int64_t days = floorDiv(microseconds, kMicrosPerDay);
  return fieldsOfDays(days, microseconds - days * kMicrosPerDay);
}

// The two platform functions take their arguments in opposite order and report success
// differently: zero from localtime_s, a non-null pointer from localtime_r.
bool platformLocalTime(std::time_t time, std::tm& out) {
#ifdef _WIN32
  return localtime_s(&out, &time) == 0;
#else
  return localtime_r(&time, &out) != nullptr;
#endif
}

// The platform's local calendar fields of an instant; UTC fields when it cannot say.
DateTimeFields localFields(std::int64_t microseconds) {
  const std::int64_t seconds = floorDiv(microseconds, kMicrosPerSecond);
  const std::int64_t subSecond = microseconds - seconds * kMicrosPerSecond;
  std::tm local{};
  if (!platformLocalTime(static_cast<std::time_t>(seconds), local)) return utcFields(microseconds);
  DateTimeFields wall;
  wall.year = local.tm_year + 1900;
  wall.month = local.tm_mon + 1;
  wall.day = local.tm_mday;
  wall.hour = local.tm_hour;
  wall.minute = local.tm_min;
  wall.second = local.tm_sec;
  // The wall clock is read as if it were UTC, so that the weekday and the sub-second part come out
  // of the same arithmetic as for UTC fields; the result is no real instant.
  const std::int64_t wallMicros = utcMicroseconds(wall) + subSecond;
  const std::int64_t days = floorDiv(wallMicros, kMicrosPerDay);
  return fieldsOfDays(days, wallMicros - days * kMicrosPerDay);
}

// The instant of local calendar fields. The platform normalises fields out of range and picks
// an instant for local times that a zone change skips or repeats.
std::int64_t localMicroseconds(const DateTimeFields& f) {
  std::tm local{};
  local.tm_year = f.year - 1900;
  local.tm_mon = f.month - 1;
  local.tm_mday = f.day;
  local.tm_hour = f.hour;
  local.tm_min = f.minute;
  local.tm_sec = f.second;
  // A negative value asks the platform to work out whether daylight saving time applies.
  local.tm_isdst = -1;
  // The result -1 is also the true count for the last second of 1969 in UTC, so errno, cleared
  // first, has to tell failure from that instant.
  errno = 0;
#ifdef _WIN32
  const std::int64_t seconds = _mktime64(&local);
#else
  const std::int64_t seconds = std::mktime(&local);
#endif
  const std::int64_t subSecond = static_cast<std::int64_t>(f.millisecond) * 1000 + f.microsecond;
  if (seconds == -1 && errno != 0) {
    // The platform cannot place it; take the fields as UTC rather than fail.
    return utcMicroseconds(f);
  }
  return seconds * kMicrosPerSecond + subSecond;
}

// width is a minimum and would count a minus sign, so -44 at width 4 would give "-044";
// toIsoString therefore passes the magnitude and writes the sign itself.
void appendPadded(std::string& out, std::int64_t value, int width) {
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%0*lld", width, static_cast<long long>(value));
  out.append(digits, static_cast<std::size_t>(length));
}

// The strict part of the lenient grammar: a cursor over the text that takes fixed-width digits.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text, std::size_t position = 0)
      : text_(text), position_(position) {}

  bool atEnd() const { return position_ == text_.size(); }
  // Moves only on a match; a caller that ignores the result treats the character as optional.
  bool take(char c) {
    if (position_ < text_.size() && text_[position_] == c) {
      ++position_;
      return true;
    }
    return false;
  }
  bool peekDigit() const { return position_ < text_.size() && isDigit(text_[position_]); }
  // Exactly two digits, or nothing taken.
  std::optional<int> twoDigits() {
    if (position_ + 1 >= text_.size() || !isDigit(text_[position_]) || !isDigit(text_[position_ + 1])) {
      return std::nullopt;
    }
    const int value = (text_[position_] - '0') * 10 + (text_[position_ + 1] - '0');
    position_ += 2;
    return value;
  }
  // A digit run of any length; the first six digits as microseconds, the rest dropped.
  std::optional<int> fractionMicroseconds() {
    if (!peekDigit()) return std::nullopt;
    int value = 0;
    int counted = 0;
    // Digits after the sixth are still consumed, or the leftovers would fail the text as trailing
    // characters.
    while (peekDigit()) {
      if (counted < 6) {
        value = value * 10 + (text_[position_] - '0');
        ++counted;
      }
      ++position_;
    }
    // Scales short runs: "5" counts one digit and becomes 500000.
    for (; counted < 6; ++counted) value *= 10;
    return value;
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

 private:
  std::string_view text_;
  std::size_t position_;
};

struct ParsedDateTime {
  DateTimeFields fields;
  std::optional<int> zoneOffsetMinutes;  // none: local time
};

// Separators after a colon or minus are optional, but a colon must lead to two digits.
std::optional<int> optionalSeparatedTwoDigits(TextCursor& cursor, char separator, bool& failed) {
  // None has two meanings: with failed unset the part is absent, with failed set it is malformed,
  // as in "10:3", where the colon is taken but only one digit follows.
  const bool hadSeparator = cursor.take(separator);
  if (!hadSeparator && !cursor.peekDigit()) return std::nullopt;
  auto value = cursor.twoDigits();
  if (!value) failed = true;
  return value;
}

std::optional<ParsedDateTime> parseAfterYear(std::string_view text, std::size_t yearEnd, int year) {
  TextCursor cursor(text, yearEnd);
  ParsedDateTime parsed;
  DateTimeFields& f = parsed.fields;
  f.year = year;
  cursor.take('-');
  const auto month = cursor.twoDigits();
  if (!month) return std::nullopt;
  cursor.take('-');
  const auto day = cursor.twoDigits();
  if (!day) return std::nullopt;
  f.month = *month;
  f.day = *day;
  if (!cursor.atEnd()) {
    if (!cursor.take('T') && !cursor.take(' ')) return std::nullopt;
    const auto hour = cursor.twoDigits();
    if (!hour) return std::nullopt;
    f.hour = *hour;
    bool failed = false;
    if (const auto minute = optionalSeparatedTwoDigits(cursor, ':', failed)) {
      f.minute = *minute;
      if (const auto second = optionalSeparatedTwoDigits(cursor, ':', failed)) {
        f.second = *second;
        if (cursor.take('.') || cursor.take(',')) {
          const auto fraction = cursor.fractionMicroseconds();
          if (!fraction) return std::nullopt;
          f.millisecond = *fraction / 1000;
          f.microsecond = *fraction % 1000;
        }
      }
    }
    if (failed) return std::nullopt;
    cursor.take(' ');
    if (cursor.take('Z') || cursor.take('z')) {
      parsed.zoneOffsetMinutes = 0;
    } else if (const bool plus = cursor.take('+'); plus || cursor.take('-')) {
      const auto hours = cursor.twoDigits();
      if (!hours) return std::nullopt;
      int minutes = 0;
      if (const auto zoneMinutes = optionalSeparatedTwoDigits(cursor, ':', failed)) minutes = *zoneMinutes;
      if (failed || *hours > 23 || minutes > 59) return std::nullopt;
      // "+02:00" gives 120 and "-0530" gives -330.
      parsed.zoneOffsetMinutes = (plus ? 1 : -1) * (*hours * 60 + minutes);
    }
  }
  if (!cursor.atEnd()) return std::nullopt;
  // The month is tested before daysInMonth runs, which uses it as a table index.
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month) ||
      f.hour > 23 || f.minute > 59 || f.second > 59) {
    return std::nullopt;
  }
  return parsed;
}

}  // namespace

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc) {
  return DateTime(microseconds, isUtc);
}

DateTime DateTime::fromMillisecondsSinceEpoch(std::int64_t milliseconds, bool isUtc) {
  return DateTime(milliseconds * 1000, isUtc);
}

DateTime DateTime::utc(const DateTimeFields& fields) { return DateTime(utcMicroseconds(fields), true); }

DateTime DateTime::local(const DateTimeFields& fields) {
  return DateTime(localMicroseconds(fields), false);
}

DateTime DateTime::now() {
  using namespace std::chrono;
  // This relies on system_clock counting from 1970, as C++20 lays down.
  return DateTime(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count(), false);
}

std::int64_t DateTime::millisecondsSinceEpoch() const { return floorDiv(microseconds_, 1000); }

DateTimeFields DateTime::fields() const {
  return isUtc_ ? utcFields(microseconds_) : localFields(microseconds_);
}

std::string DateTime::toIsoString() const {
  const DateTimeFields f = fields();
  std::string text;
  text.reserve(32);
  if (f.year >= -9999 && f.year <= 9999) {
    if (f.year < 0) text += '-';
    appendPadded(text, f.year < 0 ? -static_cast<std::int64_t>(f.year) : f.year, 4);
  } else {
    text += f.year < 0 ? '-' : '+';
    appendPadded(text, f.year < 0 ? -static_cast<std::int64_t>(f.year) : f.year, 6);
  }
  const auto field = [&text](char separator, int value, int width) {
    text += separator;
    appendPadded(text, value, width);
  };
  field('-', f.month, 2);
  field('-', f.day, 2);
  field('T', f.hour, 2);
  field(':', f.minute, 2);
  field(':', f.second, 2);
  field('.', f.millisecond, 3);
  // These digits follow the milliseconds without a separator: 123 and 45 make ".123045".
  if (f.microsecond != 0) appendPadded(text, f.microsecond, 3);
  if (isUtc_) text += 'Z';
  return text;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
  const std::size_t signLength = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::size_t digitRun = 0;
  while (signLength + digitRun < text.size() && TextCursor::isDigit(text[signLength + digitRun])) {
    ++digitRun;
  }
  // The year takes four to six digits; a longer run may lend its tail to a month written
  // without "-", so try the longest year first, as a greedy pattern would.
  for (std::size_t yearLength = digitRun < 6 ? digitRun : 6; yearLength >= 4; --yearLength) {
    int year = 0;
    for (std::size_t i = 0; i < yearLength; ++i) year = year * 10 + (text[signLength + i] - '0');
    if (signLength == 1 && text[0] == '-') year = -year;
    // In "20240501" a six-digit year leaves "01" and a five-digit one "501", both too short for
    // month and day; four digits leave "0501", which fits.
    const auto parsed = parseAfterYear(text, signLength + yearLength, year);
    if (!parsed) continue;
    // Beyond this the microsecond count would overflow; the range check below is the real limit.
    if (year > kYearLimit || year < -kYearLimit) return std::nullopt;
    std::int64_t microseconds = 0;
    bool isUtc = false;
    if (parsed->zoneOffsetMinutes) {
      // A positive offset is ahead of UTC, so it is subtracted: 10:30 with +02:00 becomes 08:30
      // UTC.
      microseconds = utcMicroseconds(parsed->fields) -
                     static_cast<std::int64_t>(*parsed->zoneOffsetMinutes) * 60 * kMicrosPerSecond;
      isUtc = true;
    } else {
      microseconds = localMicroseconds(parsed->fields);
    }
    // Checked after the zone is applied, so the limit holds for the instant rather than for the
    // written date; both ends are allowed.
    if (microseconds > kMaxMicroseconds || microseconds < -kMaxMicroseconds) return std::nullopt;
    return DateTime(microseconds, isUtc);
  }
  return std::nullopt;
}

}  // namespace velmora
