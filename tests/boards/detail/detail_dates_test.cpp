/*
 * Checks the date rules of the task detail as plain functions: labels, the overdue test and the
 * first day of the deadline picker. The current time is passed in as an argument, so the results
 * do not depend on the day the tests run.
 */
#include "app/boards/detail/detail_dates.h"

#include <gtest/gtest.h>

#include "app/data/records/task.h"

namespace velmora {
namespace {

DateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
  return DateTime::local({.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
}

// Only the deadline and the completion time vary; the other fields are fixed filler.
Task taskWith(std::optional<DateTime> deadline, std::optional<DateTime> completedAt = std::nullopt) {
  return Task({.id = "t", .title = "T", .description = std::nullopt, .boardId = "b", .columnId = "c",
               .priority = "medium", .deadline = deadline, .createdAt = DateTime(), .completedAt = completedAt,
               .tags = {}, .subtasks = {}, .order = 1});
}

TEST(DetailDatesTest, CommentTimeLabels) {
  const DateTime now = at(2026, 3, 10, 16, 0);
  // "Today" means the same calendar day, not the last 24 hours: 23:59 on the 9th is about 16 hours
  // before now and still gets its full date.
  const struct {
    DateTime createdAt;
    const char* label;
  } cases[] = {
      {at(2026, 3, 10, 14, 5), "today 14:05"},
      {at(2026, 3, 10, 0, 0), "today 00:00"},
      {at(2026, 3, 9, 23, 59), "03/09/2026 23:59"},
      {at(2025, 3, 7, 9, 30), "03/07/2025 09:30"},
      {at(2025, 3, 10, 14, 5), "03/10/2025 14:05"},  // same day of another year
      {at(2026, 3, 10, 14, 5).toUtc(), "today 14:05"},  // read in local time whatever the mark
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(commentTimeLabel(c.createdAt, now), c.label);
  }
  EXPECT_EQ(deadlineText(at(2026, 3, 7)), "03/07/2026");
}

TEST(DetailDatesTest, OverdueMeansOpenWithADeadlineBeforeTodaysMidnight) {
  const DateTime now = at(2026, 3, 10, 9, 0);
  // The limit is 00:00 on the 10th, so 23:59 on the 9th is overdue, while a deadline earlier today
  // is not, even though now is 09:00.
  const struct {
    const char* what;
    Task task;
    bool overdue;
  } cases[] = {
      {"yesterday", taskWith(at(2026, 3, 9, 23, 59)), true},
      {"today at midnight", taskWith(at(2026, 3, 10)), false},
      {"later today", taskWith(at(2026, 3, 10, 23, 0)), false},
      {"completed", taskWith(at(2026, 3, 9), at(2026, 3, 9)), false},
      {"no deadline", taskWith(std::nullopt), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(isOverdue(c.task, now), c.overdue);
  }
}

TEST(DetailDatesTest, PickerStartsOnTheNearestSelectableDay) {
  const DateTime now = at(2026, 3, 10, 9, 0);
  EXPECT_EQ(deadlinePickerStartDay(at(2027, 5, 1, 15, 0), now), QDate(2027, 5, 1));
  EXPECT_EQ(deadlinePickerStartDay(std::nullopt, now), QDate(2026, 3, 10));
  // Days outside 1 January 2020 to 1 January 2035 move to the nearer end, and today's date, used
  // without a deadline, is limited in the same way.
  EXPECT_EQ(deadlinePickerStartDay(at(2040, 6, 1), now), QDate(2035, 1, 1));
  EXPECT_EQ(deadlinePickerStartDay(at(2019, 6, 1), now), QDate(2020, 1, 1));
  EXPECT_EQ(deadlinePickerStartDay(std::nullopt, at(2050, 1, 1)), QDate(2035, 1, 1));
  EXPECT_EQ(startOfLocalDay(QDate(2026, 3, 7)), at(2026, 3, 7));
}

}  // namespace
}  // namespace velmora
