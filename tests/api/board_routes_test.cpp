// Boards, cards and labels through the local API.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/data/repositories/box_accessors.h"
#include "app/data/records/board.h"
#include "app/data/records/label.h"
#include "app/data/records/task.h"
#include "tests/api/api_test_fixture.h"
#include "tests/support/full_disk.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;
using testing::ApiAnswer;

// Drives the board, card and label routes over HTTP and compares the JSON answers with the records
// read back from the boxes. The usual path is newBoard, which posts a board and hands back its
// JSON, then newTask, which posts a card under that board's id, then stored, which looks up the
// record that an answer names. The tests for bad bodies, viewers and a full disk end by counting
// records, since the right status alone would not show that nothing was written.
bool isUuidV4(const std::string& id) {
  // Built on the first call and kept, because compiling a std::regex is slow. The third group has
  // to start with 4, the version, and the fourth with 8, 9, a or b, the variant. Uppercase hex
  // digits do not match.
  static const std::regex kV4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  return std::regex_match(id, kV4);
}

class BoardRoutesTest : public testing::ApiTest {
 protected:
  // The status is not looked at here, so this fits requests that are expected to succeed. A
  // refusal is tested by calling client->post directly.
  ordered_json newBoard(const ordered_json& body) { return client->post("/boards", body).json()["board"]; }
  ApiAnswer newTask(const std::string& boardId, const ordered_json& body) {
    return client->post(QString::fromStdString("/boards/" + boardId + "/tasks"), body);
  }
  // The looked-up record is dereferenced without a test, so pass an answer that names a card still
  // in the box.
  static Task stored(const ordered_json& answer) { return *tasksBox().get(answer["task"]["id"].get<std::string>()); }
};

TEST_F(BoardRoutesTest, ANewBoardIsAnsweredAsMadeEvenBesideAnOlderOneOfItsName) {
  const ordered_json older = newBoard({{"name", "Plan"}});
  const ordered_json board = newBoard({{"name", "Plan"}, {"columns", {"a", "b"}}});
  // A name is no key: the second "Plan" gets a new id and its own columns instead of replacing or
  // returning the first.
  EXPECT_NE(board["id"], older["id"]);
  ASSERT_EQ(board["columns"].size(), 2u);
  EXPECT_EQ(board["columns"][1]["name"], "b");
  EXPECT_EQ(board["columns"][1].size(), 2u);  // id and name
  std::vector<std::string> defaults;
  for (const ordered_json& column : older["columns"]) defaults.push_back(column["name"].get<std::string>());
  EXPECT_EQ(defaults, (std::vector<std::string>{"todo", "in Progress", "done"}));

  const ordered_json listed = client->get("/boards").json()["boards"];
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["columns"][0].size(), 3u);  // id, name and order
  // A column name of the wrong type ends in a 500, while an empty board name is refused in words.
  EXPECT_EQ(client->post("/boards", {{"name", "x"}, {"columns", {"a", 1}}}).status, 500);
  EXPECT_EQ(client->post("/boards", {{"name", ""}}).text(), R"({"error":"name required"})");
  // Still the two boards from above, so neither refused request left a half-made one behind.
  EXPECT_EQ(boardsBox().values().size(), 2u);

  EXPECT_EQ(client->remove(QString::fromStdString("/boards/" + older["id"].get<std::string>())).status, 200);
  EXPECT_EQ(boardsBox().values().size(), 1u);
}

TEST_F(BoardRoutesTest, ANewCardGetsItsOwnChecklistsAndCommentsAndLeavesAnOlderCardOfItsTitleAlone) {
  const std::string board = newBoard({{"name", "B"}})["id"].get<std::string>();
  // Titles repeat on purpose, "List" twice and "Step" twice, so that ids or lookups built from
  // titles would collide. The second checklist has no items key at all, and the first comment has
  // no hoursAgo.
  const ordered_json withLists = {
      {"title", "Same"},
      {"columnId", "todo"},
      {"checklists",
       {{{"title", "List"}, {"items", {{{"title", "Step"}}, {{"title", "Step"}, {"done", true}}}}}, {{"title", "List"}}}},
      {"comments", {{{"text", "first"}}, {{"text", "second"}, {"hoursAgo", 5}}}}};
  const Task older = stored(newTask(board, withLists).json());
  const ApiAnswer answer = newTask(board, withLists);
  EXPECT_EQ(answer.status, 200);
  const Task task = stored(answer.json());
  EXPECT_NE(task.id(), older.id());
  EXPECT_EQ(answer.json()["task"], (ordered_json{{"id", task.id()}, {"title", "Same"}}));

  // The older card is as it was.
  EXPECT_EQ(taskToJson(*tasksBox().get(older.id())), taskToJson(older));
  // Every checklist and item has an id of its own.
  std::set<std::string> ids;
  for (const Task& card : {older, task}) {
    for (const Checklist& checklist : card.checklists()) {
      ids.insert(checklist.id());
      for (const ChecklistItem& item : checklist.items()) ids.insert(item.id());
    }
  }
  // Two cards with two checklists and two items each give 2 * (2 + 2) = 8 ids. A set drops
  // duplicates, so an id shared between cards or within one would make the count smaller.
  EXPECT_EQ(ids.size(), 8u);
  for (const std::string& id : ids) EXPECT_TRUE(isUuidV4(id)) << id;
  EXPECT_TRUE(task.checklists()[0].items()[1].isCompleted());
  ASSERT_EQ(task.comments().size(), 2u);
  // Comment ids are not random: they are the card's id plus the position in the list, counted from
  // 0.
  EXPECT_EQ(task.comments()[0].id(), task.id() + "-c0");
  EXPECT_EQ(task.comments()[1].id(), task.id() + "-c1");
  const std::int64_t hour = 3'600'000'000;
  // The second comment is 5 hours old and the gap is 4, so a comment without hoursAgo counts as 1
  // hour old. The gap is exact to the microsecond, which needs both times to be worked out from
  // the same reading of the clock.
  EXPECT_EQ(task.comments()[0].createdAt().microsecondsSinceEpoch() - task.comments()[1].createdAt().microsecondsSinceEpoch(),
            4 * hour);
}

TEST_F(BoardRoutesTest, ABadBodyStoresNoCard) {
  const std::string board = newBoard({{"name", "B"}})["id"].get<std::string>();
  // Each body is whole but for one element; the card must not be made before it is read.
  const std::vector<std::string> bodies = {
      R"({"title":"t","columnId":"todo","checklists":[{"title":"ok"},"not an object"]})",
      R"({"title":"t","columnId":"todo","checklists":[{"title":"ok"},{"items":[]}]})",
      R"({"title":"t","columnId":"todo","checklists":[{"title":"ok","items":[{"done":true}]}]})",
      R"({"title":"t","columnId":"todo","checklists":[{"title":"ok","items":"none"}]})",
      R"({"title":"t","columnId":"todo","comments":[{"text":"ok"},{"hoursAgo":1}]})",
      R"({"title":"t","columnId":"todo","comments":[{"text":"ok","hoursAgo":1e300}]})",
      R"({"title":"t","columnId":"todo","comments":[{"text":"ok","hoursAgo":9e15}]})",
      R"({"title":"t","columnId":"todo","tags":["a",2]})",
      R"({"title":5,"columnId":"todo"})",
      R"([{"title":"t","columnId":"todo"}])",
      R"({"title":"t","columnId":"todo")",
  };
  for (const std::string& body : bodies) {
    // Sent as raw bytes because the last body lacks its closing brace and could not be built as a
    // JSON value. Of the two large hoursAgo values, 1e300 fits no 64-bit integer, while 9e15 does
    // fit but comes to about 3.2e25 microseconds, far past the limit of about 9.2e18.
    const ApiAnswer answer = client->send("POST", QString::fromStdString("/boards/" + board + "/tasks"),
                                          QByteArray::fromStdString(body));
    EXPECT_EQ(answer.status, 500) << body;
    EXPECT_EQ(answer.text(), "Internal Server Error");
  }
  // A missing title or columnId is answered in words, unlike the malformed bodies above.
  for (const ordered_json& body : {ordered_json{{"title", "t"}}, ordered_json{{"columnId", "todo"}}}) {
    EXPECT_EQ(newTask(board, body).text(), R"({"error":"title and columnId required"})");
  }
  EXPECT_TRUE(tasksBox().values().empty());
}

TEST_F(BoardRoutesTest, CardFieldsAndLabelsAreTakenAsGiven) {
  const std::string board = newBoard({{"name", "B"}})["id"].get<std::string>();
  // An empty title passes because the key is there; the check is for a missing one.
  const Task plain = stored(newTask(board, {{"title", ""}, {"columnId", "todo"}, {"deadline", "31.12.2026"}}).json());
  EXPECT_EQ(plain.title(), "");
  EXPECT_EQ(plain.deadline(), std::nullopt);  // a deadline that does not parse is left out
  EXPECT_EQ(plain.priority(), "medium");
  const Task full = stored(newTask(board, {{"title", "t"},
                                           {"columnId", "doing"},
                                           {"deadline", "2026-12-31"},
                                           {"description", "d"},
                                           {"priority", "high"},
                                           {"tags", {"l1"}}})
                               .json());
  EXPECT_EQ(full.deadline()->fields().day, 31);
  EXPECT_EQ(full.columnId(), "doing");
  // No label "l1" has been made, so tags are stored as sent and not looked up.
  EXPECT_EQ(full.tags(), std::vector<std::string>{"l1"});
  EXPECT_EQ(full.description(), "d");

  const ordered_json label = client->post("/labels", {{"name", "urgent"}, {"boardId", board}}).json()["label"];
  EXPECT_EQ(label["name"], "urgent");
  EXPECT_EQ(labelsBox().get(label["id"].get<std::string>())->boardId(), board);
  // Unlike a card's title, a label's name may not be empty.
  EXPECT_EQ(client->post("/labels", {{"name", ""}}).status, 400);
}

TEST_F(BoardRoutesTest, AViewerChangesNoBoardCardOrLabel) {
  // Made before the role changes, since a viewer could not make it. It is also the one board that
  // the count at the end expects.
  const std::string board = newBoard({{"name", "Mine"}})["id"].get<std::string>();
  becomeViewer();
  const std::vector<std::pair<QByteArray, std::pair<QString, ordered_json>>> requests = {
      {"POST", {"/boards", {{"name", "B"}}}},
      {"POST", {QString::fromStdString("/boards/" + board + "/tasks"), {{"title", "t"}, {"columnId", "todo"}}}},
      {"POST", {"/labels", {{"name", "l"}}}},
      {"DELETE", {QString::fromStdString("/boards/" + board), nullptr}},
  };
  for (const auto& [method, target] : requests) {
    // A null target body means no body at all: empty bytes are sent, not the text "null".
    const ApiAnswer answer =
        client->send(method, target.first, target.second.is_null() ? QByteArray() : QByteArray::fromStdString(target.second.dump()));
    EXPECT_EQ(answer.status, 403) << target.first.toStdString();
    EXPECT_EQ(answer.text(), R"({"error":"read-only space"})");
  }
  EXPECT_EQ(boardsBox().values().size(), 1u);
  EXPECT_TRUE(tasksBox().values().empty());
  EXPECT_TRUE(labelsBox().values().empty());
}

// A write the full disk refuses is answered as such, with the reason in words, not as a bare 500.
TEST_F(BoardRoutesTest, ACardOnAFullDiskIsAnswered507WithTheReason) {
  const ordered_json board = newBoard({{"name", "Plan"}});
  const std::string column = board["columns"][0]["id"].get<std::string>();
  ApiAnswer answer;
  {
    // Lives for this block alone, so the board is written before the disk is full and the checks
    // run after the object is gone.
    const testing::FullDisk full(tasksBox().box().file().path());
    answer = newTask(board["id"].get<std::string>(), {{"title", "Buy milk"}, {"columnId", column}});
  }
  EXPECT_EQ(answer.status, 507);
  EXPECT_EQ(answer.contentType, "application/json");
  EXPECT_EQ(answer.json(), ordered_json({{"error", "The disk is full"}}));
  // The card must be missing from the open box too, or it would be listed until the next start and
  // then vanish.
  EXPECT_TRUE(tasksBox().values().empty());
}

}  // namespace
}  // namespace velmora
