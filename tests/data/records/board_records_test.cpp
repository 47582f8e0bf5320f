/*
 * Pins the JSON form and the copy rules of boards, columns, tasks, checklists and labels. Most
 * tests start from a complete sample text, read it into a record and then write it back, spoil
 * single places in it or copy it with changes. Comparing dumps checks the key order along with the
 * values, so a writer that reorders its keys fails too. The refusal tables pair a place in the
 * sample with a replacement and the path that the error has to name.
 */
#include <gtest/gtest.h>

#include <concepts>

#include "app/data/records/board.h"
#include "app/data/records/category.h"
#include "app/data/records/json_fields.h"
#include "app/data/records/label.h"
#include "app/data/records/task.h"
#include "tests/data/records/record_test_support.h"

namespace velmora {
namespace {

using testing::expectRefusals;
using testing::keysOf;
using Kind = JsonReadError::Kind;

class BoardRecordsTest : public testing::BerlinTimeTest {};

// The board's optional keys hold values that differ from their defaults, such as colorIndex 3 and
// isFavorite true, so a key lost by the reader or the writer would change the round trip.
const char* const kFullBoard = R"({"id":"b1","name":"Sprint","description":"two weeks",
  "colorIndex":3,"columns":[
    {"id":"c1","name":"To do","order":0,"colorIndex":1,"colorValue":-1},
    {"id":"c2","name":"Done","order":1,"colorIndex":2,"colorValue":4294967295}],
  "createdAt":"2024-05-01T10:00:00.000Z","spaceId":"s1","doneColumnId":"c2","isFavorite":true,
  "folderId":"f1"})";

// Covers the complete board first, then one that leaves out its optional keys, whose defaults must
// all appear in the output.
TEST_F(BoardRecordsTest, BoardJson) {
  const Json full = Json::parse(kFullBoard);
  const Board board = boardFromJson(full);
  EXPECT_EQ(boardToJson(board).dump(), full.dump());
  EXPECT_EQ(keysOf(boardToJson(board)),
            (std::vector<std::string>{"id", "name", "description", "colorIndex", "columns", "createdAt",
                                      "spaceId", "doneColumnId", "isFavorite", "folderId"}));
  ASSERT_EQ(board.columns().size(), 2u);
  // 0xFFFFFFFF is 4294967295. Squeezed into a signed 32-bit integer it would turn into -1, which
  // is the default for a missing colorValue, so the two stay apart only in a wider type.
  EXPECT_EQ(board.columns()[1].colorValue(), std::int64_t{0xFFFFFFFF});

  // isFavorite given as null has to read like a missing key, as false. The date has neither time
  // nor zone and comes back as local midnight, without a Z.
  const Board bare = boardFromJson(
      Json::parse(R"({"id":"b","name":"N","columns":[{"id":"c","name":"A","order":0}],
                      "createdAt":"2024-05-01","isFavorite":null})"));
  // The expected text is parsed and dumped again so that its line breaks and indentation drop out
  // of the comparison.
  EXPECT_EQ(boardToJson(bare).dump(),
            Json::parse(R"({"id":"b","name":"N","description":null,"colorIndex":0,
              "columns":[{"id":"c","name":"A","order":0,"colorIndex":0,"colorValue":-1}],
              "createdAt":"2024-05-01T00:00:00.000","spaceId":null,"doneColumnId":null,
              "isFavorite":false,"folderId":null})")
                .dump());
  // An empty list is a valid value for columns, while null is refused in the next test.
  EXPECT_TRUE(boardFromJson(Json::parse(R"({"id":"b","name":"N","columns":[],"createdAt":"2024-05-01"})"))
                  .columns()
                  .empty());
}

// An error inside a column must carry the column's index, counted from zero: a bad order in the
// second one is reported as columns[1].order. The value 1.0 is refused there although it is whole,
// because a number written as a real does not pass for an integer. The hour 25 is text, as
// createdAt requires, so it fails with Kind::format and not for its type.
TEST_F(BoardRecordsTest, BoardReaderRefusalsReachIntoColumns) {
  expectRefusals(boardFromJson, Json::parse(kFullBoard),
                 {
                     {"/columns", std::nullopt, "columns"},
                     {"/columns", nullptr, "columns"},
                     {"/columns", Json::object(), "columns"},
                     {"/columns/1", "c2", "columns[1]"},
                     {"/columns/1/order", std::nullopt, "columns[1].order"},
                     {"/columns/1/order", 1.0, "columns[1].order"},
                     {"/columns/0/id", nullptr, "columns[0].id"},
                     {"/columns/0/colorValue", "red", "columns[0].colorValue"},
                     {"/isFavorite", "yes", "isFavorite"},
                     {"/isFavorite", 1, "isFavorite"},
                     {"/createdAt", "2024-05-01T25:00", "createdAt", Kind::format},
                     {"/doneColumnId", 2, "doneColumnId"},
                 });
  Json spoiled = Json::parse(kFullBoard);
  // A text holding a digit is not converted. The complete wording is checked here: the path, the
  // wanted type and the type found.
  spoiled["columns"][1]["order"] = "1";
  try {
    boardFromJson(spoiled);
    // Reached only if the reader accepts the spoiled board. FAIL returns from the test, so the
    // catch block below does not hide it.
    FAIL();
  } catch (const JsonReadError& error) {
    EXPECT_STREQ(error.what(), "key \"columns[1].order\" must be an integer, not a string");
  }
}

TEST_F(BoardRecordsTest, ErrorMessagesQuoteLongTextsAsValidUtf8) {
  Json spoiled = Json::parse(kFullBoard);
  // The 39 digits put the two-byte character on bytes 40 and 41, so a cut after 40 bytes would
  // keep half of it. The message is expected to end right after the digits, with the whole
  // character dropped; dump would throw on the broken half.
  spoiled["createdAt"] = std::string(39, '2') + "\u00e4" + std::string(20, 'x');
  try {
    boardFromJson(spoiled);
    FAIL();
  } catch (const JsonReadError& error) {
    // A message cut inside a character could not go into a JSON answer.
    EXPECT_NO_THROW(Json(error.what()).dump());
    EXPECT_THAT(error.what(), ::testing::EndsWith(std::string(39, '2') + "...\""));
  }
}

// The three optional fields do not behave alike when they are given as none. folderId is emptied,
// while spaceId and doneColumnId keep their old values; emptying doneColumnId takes the flag
// clearDoneColumnId.
TEST_F(BoardRecordsTest, BoardCopyRules) {
  const Board board = boardFromJson(Json::parse(kFullBoard));
  struct Case {
    const char* name;
    Board::Changes changes;
    // What the copy must hold afterwards, not what is passed in.
    std::optional<std::string> doneColumnId, folderId, spaceId;
  };
  Case cases[] = {
      {"nothing given", {}, "c2", "f1", "s1"},
      {"values given", {.spaceId = "s2", .doneColumnId = "c1", .folderId = "f2"}, "c1", "f2", "s2"},
      {"none given", {.spaceId = std::nullopt, .doneColumnId = std::nullopt, .folderId = std::nullopt},
       "c2", std::nullopt, "s1"},
      {"clear flag wins over a value", {.doneColumnId = "c1", .clearDoneColumnId = true}, std::nullopt, "f1",
       "s1"},
  };
  // Not const, because the changes are moved into copyWith; a case can be used only once.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Board copy = board.copyWith(std::move(c.changes));
    EXPECT_EQ(copy.doneColumnId(), c.doneColumnId);
    EXPECT_EQ(copy.folderId(), c.folderId);
    EXPECT_EQ(copy.spaceId(), c.spaceId);
    EXPECT_EQ(copy.name(), "Sprint");
  }
  // An empty vector counts as a given value and empties the columns of the copy. The source board
  // must still have its two columns afterwards.
  const Board renamed = board.copyWith({.name = "Next", .columns = std::vector<BoardColumn>{}});
  EXPECT_EQ(renamed.name(), "Next");
  EXPECT_TRUE(renamed.columns().empty());
  EXPECT_EQ(board.columns().size(), 2u);

  const BoardColumn column = board.columns()[0].copyWith({.name = "Later", .order = 5});
  EXPECT_EQ(columnToJson(column).dump(),
            R"({"id":"c1","name":"Later","order":5,"colorIndex":1,"colorValue":-1})");
  EXPECT_EQ(board.columns()[0].copyWith({}).name(), "To do");
}

// The four fields with clear flags, description, deadline, completedAt and previousColumnId, all
// hold a value here, so clearing them can be observed. The subtask is completed and the checklist
// item is not, which takes both values through the round trip.
const char* const kFullTask = R"({"id":"t1","title":"Write","description":"the draft",
  "boardId":"b1","columnId":"c2","priority":"high","deadline":"2024-06-01T00:00:00.000",
  "createdAt":"2024-05-01T10:00:00.000Z","completedAt":"2024-05-02T11:00:00.000Z",
  "previousColumnId":"c1","tags":["l1","l2"],
  "subtasks":[{"id":"i1","title":"Outline","isCompleted":true}],
  "order":4,
  "comments":[{"id":"m1","text":"@ann look","createdAt":"2024-05-01T12:00:00.000Z",
               "authorId":"u1","authorName":"Bo","mentions":["u2"]}],
  "checklists":[{"id":"k1","title":"Review","items":[{"id":"i2","title":"Read","isCompleted":false}]}]})";

TEST_F(BoardRecordsTest, TaskJson) {
  const Json full = Json::parse(kFullTask);
  EXPECT_EQ(taskToJson(taskFromJson(full)).dump(), full.dump());
  // Counted from zero, previousColumnId is the tenth key of the sample. This shows that parsing
  // keeps the order of the text, on which the dump comparisons rest.
  EXPECT_EQ(keysOf(full)[9], "previousColumnId");

  // Five keys are enough for a task. Missing lists come back as [], a missing priority as medium
  // and a missing order as 0; createdAt gains its milliseconds and keeps the Z.
  const Task minimal = taskFromJson(Json::parse(
      R"({"id":"t","title":"T","boardId":"b","columnId":"c","createdAt":"2024-05-01T10:00:00Z"})"));
  EXPECT_EQ(taskToJson(minimal).dump(),
            Json::parse(R"({"id":"t","title":"T","description":null,"boardId":"b","columnId":"c",
              "priority":"medium","deadline":null,"createdAt":"2024-05-01T10:00:00.000Z",
              "completedAt":null,"previousColumnId":null,"tags":[],"subtasks":[],"order":0,
              "comments":[],"checklists":[]})")
                .dump());

  // Nested records with their own defaults.
  const Task nested = taskFromJson(Json::parse(R"({"id":"t","title":"T","boardId":"b","columnId":"c",
      "createdAt":"2024-05-01T10:00:00Z","subtasks":[{"id":"i","title":"S"}],
      "comments":[{"id":"m","text":"hi","createdAt":"2024-05-01T10:00:00Z","mentions":null}],
      "checklists":[{"id":"k","title":"K","items":null}]})"));
  EXPECT_FALSE(nested.subtasks()[0].isCompleted());
  EXPECT_TRUE(nested.comments()[0].mentions().empty());
  // The author is absent, which is not the same as an empty text.
  EXPECT_FALSE(nested.comments()[0].authorId());
  EXPECT_TRUE(nested.checklists()[0].items().empty());
}

// Paths run through several levels: a null id in the first item of the first checklist is reported
// as checklists[0].items[0].id. A list with one wrong element is reported at that element, so "l1"
// followed by 2 gives tags[1], whereas a text in place of the list is reported at the list itself.
TEST_F(BoardRecordsTest, TaskReaderRefusals) {
  expectRefusals(taskFromJson, Json::parse(kFullTask),
                 {
                     {"/id", std::nullopt, "id"},
                     {"/title", nullptr, "title"},
                     {"/boardId", std::nullopt, "boardId"},
                     {"/columnId", 3, "columnId"},
                     {"/createdAt", std::nullopt, "createdAt"},
                     {"/deadline", "soon", "deadline", Kind::format},
                     {"/completedAt", 5, "completedAt"},
                     {"/order", 4.5, "order"},
                     {"/tags", Json::array({"l1", 2}), "tags[1]"},
                     {"/subtasks/0/title", std::nullopt, "subtasks[0].title"},
                     {"/subtasks/0/isCompleted", "no", "subtasks[0].isCompleted"},
                     {"/comments/0/createdAt", "x", "comments[0].createdAt", Kind::format},
                     {"/comments/0/mentions", Json::array({1}), "comments[0].mentions[0]"},
                     {"/checklists/0/items/0/id", nullptr, "checklists[0].items[0].id"},
                     {"/checklists/0/items", "all", "checklists[0].items"},
                     {"/checklists/0", Json::array(), "checklists[0]"},
                 });
}

// The id, boardId and createdAt are not among the changes and must come out as in the sample. Its
// lists are not empty, so [] in the result proves that the empty vectors were taken over.
TEST_F(BoardRecordsTest, TaskCopyTakesEveryChangeableField) {
  const Task task = taskFromJson(Json::parse(kFullTask));
  const Task copy = task.copyWith({
      .title = "T2", .description = "d2", .columnId = "c9", .priority = "low",
      .deadline = DateTime::parse("2024-07-01T00:00:00Z"),
      .completedAt = DateTime::parse("2024-07-02T00:00:00Z"), .previousColumnId = "c8",
      .tags = std::vector<std::string>{}, .subtasks = std::vector<ChecklistItem>{}, .order = 9,
      .comments = std::vector<Comment>{}, .checklists = std::vector<Checklist>{},
  });
  EXPECT_EQ(taskToJson(copy).dump(),
            Json::parse(R"({"id":"t1","title":"T2","description":"d2","boardId":"b1","columnId":"c9",
              "priority":"low","deadline":"2024-07-01T00:00:00.000Z",
              "createdAt":"2024-05-01T10:00:00.000Z","completedAt":"2024-07-02T00:00:00.000Z",
              "previousColumnId":"c8","tags":[],"subtasks":[],"order":9,"comments":[],
              "checklists":[]})")
                .dump());
}

// For these four fields none means keep, unlike folderId of a board. Emptying one takes its flag,
// and the flag beats a value given beside it: previousColumnId given as "c0" together with
// clearPreviousColumnId ends up empty.
TEST_F(BoardRecordsTest, TaskClearFlags) {
  const Task task = taskFromJson(Json::parse(kFullTask));
  const DateTime later = *DateTime::parse("2024-08-01T00:00:00Z");
  struct Case {
    const char* name;
    Task::Changes changes;
    bool description, deadline, completedAt, previousColumnId;  // whether each still holds a value
  };
  Case cases[] = {
      {"none given keeps",
       {.description = std::nullopt, .deadline = std::nullopt, .completedAt = std::nullopt,
        .previousColumnId = std::nullopt},
       true, true, true, true},
      {"reopened card",
       {.clearCompletedAt = true, .previousColumnId = "c0", .clearPreviousColumnId = true},
       true, true, false, false},
      {"flags clear the rest",
       {.description = "x", .clearDescription = true, .deadline = later, .clearDeadline = true},
       false, false, true, true},
      {"a new completion keeps the previous column", {.completedAt = later}, true, true, true, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Task copy = task.copyWith(std::move(c.changes));
    EXPECT_EQ(copy.description().has_value(), c.description);
    EXPECT_EQ(copy.deadline().has_value(), c.deadline);
    EXPECT_EQ(copy.completedAt().has_value(), c.completedAt);
    EXPECT_EQ(copy.previousColumnId().has_value(), c.previousColumnId);
  }
  // The table only tells whether a value is present. These two lines check which one: the old
  // column stays and the new time replaces the sample's.
  EXPECT_EQ(task.copyWith({.completedAt = later}).previousColumnId(), "c1");
  EXPECT_EQ(task.copyWith({.completedAt = later}).completedAt(), later);
}

TEST_F(BoardRecordsTest, ChecklistCopy) {
  // Copied by value, because the task is a temporary that ends with this statement and a reference
  // into its list could be left dangling.
  const Checklist checklist = taskFromJson(Json::parse(kFullTask)).checklists()[0];
  const Checklist renamed = checklist.copyWith({.title = "Final"});
  EXPECT_EQ(checklistToJson(renamed).dump(),
            R"({"id":"k1","title":"Final","items":[{"id":"i2","title":"Read","isCompleted":false}]})");
  EXPECT_TRUE(checklist.copyWith({.items = std::vector<ChecklistItem>{}}).items().empty());
}

// The colorValue is above 2147483647, and a missing one reads as -1; no 32-bit integer type holds
// both.
const char* const kFullLabel = R"({"id":"l1","name":"Bug","colorIndex":4,"colorValue":4294901760,"boardId":"b1"})";

TEST_F(BoardRecordsTest, LabelJsonCopyAndEquality) {
  const Json full = Json::parse(kFullLabel);
  const Label label = labelFromJson(full);
  EXPECT_EQ(labelToJson(label).dump(), full.dump());
  // A null colorValue reads like a missing one, as -1, and a label without a board is written with
  // boardId null.
  EXPECT_EQ(labelToJson(labelFromJson(Json::parse(R"({"id":"l","name":"N","colorValue":null})"))).dump(),
            R"({"id":"l","name":"N","colorIndex":0,"colorValue":-1,"boardId":null})");
  expectRefusals(labelFromJson, full,
                 {
                     {"/id", std::nullopt, "id"},
                     {"/name", nullptr, "name"},
                     {"/colorValue", 4.0, "colorValue"},
                     {"/boardId", 1, "boardId"},
                 });

  // colorIndex is left out and must stay 4.
  const Label renamed = label.copyWith({.name = "Defect", .colorValue = 7, .boardId = "b2"});
  EXPECT_EQ(labelToJson(renamed).dump(),
            R"({"id":"l1","name":"Defect","colorIndex":4,"colorValue":7,"boardId":"b2"})");
  // None keeps the old board here, as it does for spaceId of a board.
  EXPECT_EQ(label.copyWith({.boardId = std::nullopt}).boardId(), "b1");

  // Labels are equal by id alone, and never comparable with another record type.
  EXPECT_EQ(renamed, label);
  // The shared name "Bug" does not make two labels equal when their ids differ.
  EXPECT_NE(labelFromJson(Json::parse(R"({"id":"l2","name":"Bug"})")), label);
  // Checked at compile time: comparing a label with a category must not even build.
  static_assert(!std::equality_comparable_with<Label, Category>);
  // Tasks and boards offer no equality at all, so the tests compare their JSON or single fields.
  static_assert(!std::equality_comparable<Task> && !std::equality_comparable<Board>);
}

}  // namespace
}  // namespace velmora
