/*
 * Checks DateTime as a value that holds an instant in microseconds since the epoch together with a
 * mark for UTC or local time. Tables of cases run the ISO writer and the lenient reader, and the
 * reader's results are checked through the writer, so a fault in toIsoString shows up in the
 * reading tests too. The remaining tests cover comparison, rounding to milliseconds, calendar
 * arithmetic and field access. The fixture sets the zone to Europe/Berlin, one hour ahead of UTC
 * in winter and two in summer, and the expected local results depend on that.
 */
#include "app/data/records/date_time.h"

#include <gtest/gtest.h>

#include "tests/data/records/record_test_support.h"

namespace velmora {
namespace {

using DateTimeTest = testing::BerlinTimeTest;

// The second argument marks the value as UTC. Without it the same count is shown as local time, as
// the last case of WritesTheIsoForm does: -1 gives 00:59:59.999999 on 1970-01-01 in Berlin.
DateTime utcMicros(std::int64_t microseconds) {
  return DateTime::fromMicrosecondsSinceEpoch(microseconds, true);
}

TEST_F(DateTimeTest, WritesTheIsoForm) {
  struct Case {
    DateTime value;
    const char* text;
  };
  // The fraction has three digits when the microseconds are whole milliseconds and six otherwise:
  // 123'000 gives .123 but 123'456 gives .123456. Years from -9999 to 9999 use four digits, with a
  // minus where needed; beyond that the text has a sign and six digits, as in +010000.
  const Case cases[] = {
      {utcMicros(0), "1970-01-01T00:00:00.000Z"},
      {utcMicros(123'456), "1970-01-01T00:00:00.123456Z"},
      {utcMicros(123'000), "1970-01-01T00:00:00.123Z"},
      {utcMicros(-1), "1969-12-31T23:59:59.999999Z"},
      {DateTime::utc({.year = 2024, .month = 2, .day = 29, .hour = 23, .minute = 5, .second = 7}),
       "2024-02-29T23:05:07.000Z"},
      {DateTime::utc({.year = 9999, .month = 12, .day = 31}), "9999-12-31T00:00:00.000Z"},
      {DateTime::utc({.year = 10000, .month = 1, .day = 1}), "+010000-01-01T00:00:00.000Z"},
      {DateTime::utc({.year = -5, .month = 3, .day = 1}), "-0005-03-01T00:00:00.000Z"},
      {DateTime::utc({.year = -10000, .month = 1, .day = 1}), "-010000-01-01T00:00:00.000Z"},
      {DateTime::utc({.year = 0, .month = 1, .day = 1}), "0000-01-01T00:00:00.000Z"},
      // Local values carry no zone mark and show the wall time of the zone, summer and winter.
      {DateTime::local({.year = 2024, .month = 5, .day = 1, .hour = 10}), "2024-05-01T10:00:00.000"},
      {utcMicros(0).toLocal(), "1970-01-01T01:00:00.000"},
      {DateTime::utc({.year = 2024, .month = 7, .day = 1, .hour = 10}).toLocal(), "2024-07-01T12:00:00.000"},
      {DateTime::fromMicrosecondsSinceEpoch(-1), "1970-01-01T00:59:59.999999"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.toIsoString(), c.text);
}

TEST_F(DateTimeTest, ReadsTheLenientIsoForms) {
  struct Case {
    const char* text;
    const char* written;  // the value's own text after reading
  };
  // Separators may be left out, even in one half of the text, and missing time parts count as
  // zero. Text without a zone is read as local time. An offset is subtracted and the result is
  // UTC: 10:00 at -0130 becomes 11:30Z, and 23:30 at -01:00 moves on to 00:30Z of the next day.
  const Case cases[] = {
      {"2024-05-01T10:00:00.000", "2024-05-01T10:00:00.000"},
      {"2024-05-01T10:00:00Z", "2024-05-01T10:00:00.000Z"},
      {"2024-05-01", "2024-05-01T00:00:00.000"},
      {"20240501", "2024-05-01T00:00:00.000"},
      {"2024-0501T1030", "2024-05-01T10:30:00.000"},
      {"2024-05-01 10:30", "2024-05-01T10:30:00.000"},
      {"2024-05-01T10", "2024-05-01T10:00:00.000"},
      {"2024-05-01T10:00:00,5Z", "2024-05-01T10:00:00.500Z"},
      {"2024-05-01T10:00:00.123456Z", "2024-05-01T10:00:00.123456Z"},
      {"2024-05-01T10:00:00.1234567899Z", "2024-05-01T10:00:00.123456Z"},  // dropped, not rounded
      {"2024-05-01T10:00:00.000001", "2024-05-01T10:00:00.000001"},
      {"2024-05-01T10:00:00+02:00", "2024-05-01T08:00:00.000Z"},
      {"2024-05-01T10:00:00 -0130", "2024-05-01T11:30:00.000Z"},
      {"2024-05-01T10:00+01", "2024-05-01T09:00:00.000Z"},
      {"2024-05-01T23:30:00-01:00", "2024-05-02T00:30:00.000Z"},
      {"2024-05-01T10:00:00 z", "2024-05-01T10:00:00.000Z"},
      {"+002024-05-01T00:00:00Z", "2024-05-01T00:00:00.000Z"},
      {"-0005-03-01T00:00:00Z", "-0005-03-01T00:00:00.000Z"},
      {"+010000-01-01T00:00:00Z", "+010000-01-01T00:00:00.000Z"},
      {"2024-02-29", "2024-02-29T00:00:00.000"},
      {"+275760-09-13T00:00:00Z", "+275760-09-13T00:00:00.000Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = DateTime::parse(c.text);
    // The assertion guards the dereference below. It leaves the whole test on failure, so later
    // cases do not run.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->toIsoString(), c.written);
  }
}

TEST_F(DateTimeTest, RefusesTextOutsideTheGrammarAndImpossibleValues) {
  // Unlike DateTime::utc, the reader does not carry fields over: month 13 and 2023-02-29 are
  // refused instead of moving to a later date. A zone needs a time before it, and a lower-case t
  // is refused although a lower-case z is accepted. The upper limit is exact:
  // +275760-09-13T00:00:00Z can be read, one millisecond more cannot.
  const char* cases[] = {
      "", "yesterday", "2024-5-1", "024-05-01", "2024-05-01T", "2024-05-01T1", "2024-05-01T10:0",
      "2024-05-01T10:", "2024-05-01Z", "2024-05-01T10:00:00.", "2024-05-01T10:00:00+2",
      "2024-05-01T10:00:00+02:", "2024-05-01T10:00:00Zjunk", "2024-05-01t10:00", " 2024-05-01",
      "2024-13-01", "2024-00-10", "2023-02-29", "2024-04-31", "2024-05-01T24:00",
      "2024-05-01T10:60", "2024-05-01T10:00:60", "2024-05-01T10:00+24:00",
      // Beyond the range that the stored form can hold.
      "+275760-09-13T00:00:00.001Z", "+999999-01-01", "-999999-01-01",
  };
  for (const char* text : cases) EXPECT_FALSE(DateTime::parse(text).has_value()) << text;
}

TEST_F(DateTimeTest, ZoneDecidesTheUtcMarkAndTheInstant) {
  const auto local = DateTime::parse("2024-01-15T12:00:00");
  const auto utc = DateTime::parse("2024-01-15T12:00:00Z");
  ASSERT_TRUE(local && utc);
  EXPECT_FALSE(local->isUtc());
  EXPECT_TRUE(utc->isUtc());
  // Noon in Berlin in January is 11:00 UTC, so noon UTC comes one hour, or 3'600'000'000
  // microseconds, later.
  EXPECT_EQ(utc->microsecondsSinceEpoch() - local->microsecondsSinceEpoch(), 3'600'000'000);
  EXPECT_EQ(local->toUtc().toIsoString(), "2024-01-15T11:00:00.000Z");
  // Same instant, different mark: ordered alike, but not equal.
  EXPECT_NE(local->toUtc(), *local);
  // Equality looks at the UTC mark but the ordering does not, so code that sorts or searches by
  // order must not take "neither is less" to mean "equal".
  EXPECT_TRUE(local->toUtc() <=> *local == 0);
  EXPECT_LT(*local, *utc);
}

TEST_F(DateTimeTest, MillisecondsRoundDownLikeTheStoredForm) {
  EXPECT_EQ(utcMicros(999).millisecondsSinceEpoch(), 0);
  // Rounding goes towards the past, not towards zero: -1 microsecond lies in millisecond -1,
  // whereas plain integer division would give 0.
  EXPECT_EQ(utcMicros(-1).millisecondsSinceEpoch(), -1);
  const auto precise = DateTime::parse("2024-05-01T10:00:00.123456Z");
  ASSERT_TRUE(precise);
  // Going through milliseconds loses the last three digits, here 456 microseconds, so such a round
  // trip does not give back an equal value for precise times.
  EXPECT_EQ(DateTime::fromMillisecondsSinceEpoch(precise->millisecondsSinceEpoch(), true).toIsoString(),
            "2024-05-01T10:00:00.123Z");
}

TEST_F(DateTimeTest, CalendarFieldsCarryOverAndCountLocalDays) {
  // Fields outside their range are valid input here and move the larger fields: day 32 of January
  // is 1 February, month 0 is December of the year before, and hour -1 of 1 March 2024 falls on 29
  // February because that is a leap year.
  EXPECT_EQ(DateTime::utc({.year = 2024, .month = 1, .day = 32}).toIsoString(), "2024-02-01T00:00:00.000Z");
  EXPECT_EQ(DateTime::utc({.year = 2024, .month = 13, .day = 1}).toIsoString(), "2025-01-01T00:00:00.000Z");
  EXPECT_EQ(DateTime::utc({.year = 2024, .month = 0, .day = 1}).toIsoString(), "2023-12-01T00:00:00.000Z");
  EXPECT_EQ(DateTime::utc({.year = 2024, .month = 3, .day = 1, .hour = -1}).toIsoString(),
            "2024-02-29T23:00:00.000Z");
  // A day step over the start of summer time keeps the wall time; the instant moves by 23 hours.
  const DateTime before = DateTime::local({.year = 2024, .month = 3, .day = 30, .hour = 12});
  // The step is made on the day field, not by adding 24 hours. Noon on 30 March is 11:00 UTC and
  // noon on 31 March is 10:00 UTC, hence the 23 hours below; adding 24 hours to the instant would
  // show 13:00.
  const DateTime after = DateTime::local({.year = 2024, .month = 3, .day = 30 + 1, .hour = 12});
  EXPECT_EQ(after.toIsoString(), "2024-03-31T12:00:00.000");
  EXPECT_EQ(after.microsecondsSinceEpoch() - before.microsecondsSinceEpoch(), 23 * 3'600'000'000LL);
}

TEST_F(DateTimeTest, FieldsOfTheValuesOwnZone) {
  const DateTime utc = DateTime::utc({.year = 2024, .month = 5, .day = 1, .hour = 23, .minute = 30});
  const DateTimeFields inUtc = utc.fields();
  // 23:30 UTC is 01:30 of the next day in Berlin in May, so day, hour and weekday all change with
  // the zone mark although the instant stays the same.
  const DateTimeFields inBerlin = utc.toLocal().fields();
  EXPECT_EQ(inUtc.day, 1);
  EXPECT_EQ(inUtc.weekday, 3);  // a Wednesday
  EXPECT_EQ(inBerlin.day, 2);
  EXPECT_EQ(inBerlin.hour, 1);
  EXPECT_EQ(inBerlin.weekday, 4);
  EXPECT_EQ(utcMicros(-1).fields().weekday, 3);  // 1969-12-31
}

}  // namespace
}  // namespace velmora
