// The edit right of the space that owns a record, whichever space is current.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <tuple>
#include <vector>

#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "tests/api/api_test_fixture.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;
using testing::ApiAnswer;

// Checks that a write needs the edit right in the space that owns the record as well as in the
// current one. The first test makes team records as an editor, turns the same account into a
// viewer of that space with its personal space current, and tries a table of writes on them. made
// creates the records, send issues the writes, and everything takes a snapshot of the boxes to
// compare before and after.
class CrossSpaceEditRightTest : public testing::ApiTest {
 protected:
  std::string made(const QString& path, const ordered_json& body, const char* kind) {
    const ApiAnswer answer = client->post(path, body);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that gives back a string.
    EXPECT_EQ(answer.status, 200) << path.toStdString();
    return answer.json()[kind]["id"].get<std::string>();
  }
  ApiAnswer send(const QByteArray& method, const std::string& path, const ordered_json& body) {
    return client->send(method, QString::fromStdString(path),
                        body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
  }

  // Every record of the boxes that the write routes change.
  static ordered_json everything() {
    // Records are added in the order the boxes give them, so two snapshots are equal when content
    // and order are both unchanged.
    ordered_json all = ordered_json::array();
    for (const Board& record : boardsBox().values()) all.push_back(boardToJson(record));
    for (const Task& record : tasksBox().values()) all.push_back(taskToJson(record));
    for (const Label& record : labelsBox().values()) all.push_back(labelToJson(record));
    for (const Brainstorm& record : brainstormsBox().values()) all.push_back(brainstormToJson(record));
    for (const MindMapNode& record : nodesBox().values()) all.push_back(nodeToJson(record));
    for (const Folder& record : foldersBox().values()) all.push_back(folderToJson(record));
    return all;
  }
};

TEST_F(CrossSpaceEditRightTest, AViewerOfTheOwningSpaceChangesNothingThereWithAnotherSpaceCurrent) {
  // The team space has to be current here, because new records go to the current space. The two
  // ASSERTs on spaceId below confirm it; otherwise the refusals later would say nothing about the
  // owner.
  joinTeamAs("editor", "team");
  const std::string board = made("/boards", {{"name", "Team board"}}, "board");
  const std::string brainstorm = made("/brainstorms", {{"name", "Team ideas"}}, "brainstorm");
  const std::string folder = made("/folders", {{"name", "Team folder"}}, "folder");
  const std::string node = made(QString::fromStdString("/brainstorms/" + brainstorm + "/nodes"), {{"label", "n"}}, "node");
  // A second node, so that the connect request has a real node at both ends.
  const std::string other = made(QString::fromStdString("/brainstorms/" + brainstorm + "/nodes"), {{"label", "o"}}, "node");
  ASSERT_EQ(boardsBox().get(board)->spaceId(), "team");
  ASSERT_EQ(brainstormsBox().get(brainstorm)->spaceId(), "team");

  // From here on the account may edit the current space but not the one that owns the records. A
  // check of the current space alone would let the writes below through.
  joinTeamAs("viewer", "personal");
  const ordered_json before = everything();
  const std::vector<std::tuple<QByteArray, std::string, ordered_json>> writes = {
      {"DELETE", "/boards/" + board, nullptr},
      {"POST", "/boards/" + board + "/tasks", {{"title", "t"}, {"columnId", "c"}}},
      {"POST", "/labels", {{"name", "l"}, {"boardId", board}}},
      {"DELETE", "/brainstorms/" + brainstorm, nullptr},
      {"PATCH", "/brainstorms/" + brainstorm + "/folder", {{"folderId", nullptr}}},
      {"POST", "/brainstorms/" + brainstorm + "/nodes", {{"label", "new"}}},
      {"PATCH", "/nodes/" + node, {{"x", 5}}},
      {"DELETE", "/nodes/" + node, nullptr},
      {"POST", "/nodes/" + node + "/connect", {{"toId", other}}},
      {"DELETE", "/folders/" + folder, nullptr},
  };
  for (const auto& [method, path, body] : writes) {
    // The paths hold ids of stored records, so a 403 here is about the edit right and not about
    // something that was not found.
    const ApiAnswer answer = send(method, path, body);
    EXPECT_EQ(answer.status, 403) << method.toStdString() << " " << path;
    EXPECT_EQ(answer.text(), R"({"error":"read-only space"})") << path;
  }
  // Catches a write that was made first and refused afterwards, which the status would not show.
  EXPECT_EQ(everything(), before);

  // The current space's own records stay open to the same user.
  const std::string own = made("/boards", {{"name", "Mine"}}, "board");
  EXPECT_EQ(send("POST", "/boards/" + own + "/tasks", {{"title", "t"}, {"columnId", "c"}}).status, 200);
  EXPECT_EQ(send("DELETE", "/boards/" + own, nullptr).status, 200);
  EXPECT_FALSE(boardsBox().get(own).has_value());
}

TEST_F(CrossSpaceEditRightTest, AViewerOfTheCurrentSpaceStaysRefusedForRecordsOfAnother) {
  const std::string board = made("/boards", {{"name", "Mine"}}, "board");
  // The reverse case: the board belongs to the personal space, but the viewed team space is now
  // current. The right in the owning space alone is not enough.
  becomeViewer();
  EXPECT_EQ(send("DELETE", "/boards/" + board, nullptr).status, 403);
  EXPECT_TRUE(boardsBox().get(board).has_value());
}

}  // namespace
}  // namespace velmora
