// Canvas nodes through the local API.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/records/mind_map_node.h"
#include "tests/api/api_test_fixture.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;
using testing::ApiAnswer;

// The tests work on brainstorm "b" without ever storing a brainstorm of that id, so the node
// routes have to get by with the id in the path. newNode returns the node as the API wrote it, and
// storedJson gives the same form for the record in the box, so the two can be compared directly.
class NodeRoutesTest : public testing::ApiTest {
 protected:
  ordered_json newNode(const ordered_json& body) {
    return client->post("/brainstorms/b/nodes", body).json()["node"];
  }
  static QString path(const std::string& nodeId, const std::string& rest = "") {
    return QString::fromStdString("/nodes/" + nodeId + rest);
  }
  // Dereferences the result of get() unchecked, so the node must still be in the box.
  static ordered_json storedJson(const std::string& id) { return nodeToJson(*nodesBox().get(id)); }
};

TEST_F(NodeRoutesTest, ANewNodeTakesItsDefaultsAndTheStyleGiven) {
  const ordered_json plain = newNode(ordered_json::object());
  EXPECT_EQ(plain["label"], "");
  EXPECT_EQ(plain["shape"], "rounded");
  EXPECT_EQ(plain["size"], "medium");
  EXPECT_EQ(plain["width"], 140.0);
  EXPECT_EQ(plain["mindmapId"], "b");
  const ordered_json styled =
      newNode({{"label", "L"}, {"x", 10.5}, {"fontSize", 20}, {"opacity", 0.5}, {"strokeColorIndex", 4.7}});
  // JSON numbers compare by value, so 20 and 20.0 are equal here; this line does not tell which of
  // the two was written.
  EXPECT_EQ(styled["fontSize"], 20.0);
  EXPECT_EQ(styled["opacity"], 0.5);
  // A colour index is cut to a whole number and not rounded: 4.7 gives 4, where rounding would
  // give 5.
  EXPECT_EQ(styled["strokeColorIndex"], 4);
  EXPECT_EQ(styled["cornerRadius"], plain["cornerRadius"]);  // not given: the new node's own
  // The answer must match the stored record in every key, so nothing is reported that was not
  // saved.
  EXPECT_EQ(storedJson(styled["id"].get<std::string>()), styled);
  EXPECT_EQ(client->get("/brainstorms/b/nodes").json()["nodes"].size(), 2u);
}

TEST_F(NodeRoutesTest, APatchChangesOnlyTheKeysItGives) {
  const ordered_json node = newNode({{"label", "keep"}, {"description", "also kept"}, {"x", 1}, {"y", 2}});
  const std::string id = node["id"].get<std::string>();
  // A null label counts as not given, so "keep" stays. Only x differs from the node as it was
  // created.
  const ApiAnswer answer = client->patch(path(id), {{"x", 99.5}, {"label", nullptr}});
  EXPECT_EQ(answer.status, 200);
  ordered_json expected = node;
  expected["x"] = 99.5;
  EXPECT_EQ(answer.json()["node"], expected);
  EXPECT_EQ(storedJson(id), expected);

  // Text where a number belongs fails the request with 500, and the stored node has to stay
  // exactly as the last good patch left it.
  EXPECT_EQ(client->patch(path(id), {{"x", "far"}}).status, 500);
  EXPECT_EQ(storedJson(id), expected);
  const ApiAnswer missing = client->patch(path("none"), {{"x", 1}});
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.text(), R"({"error":"node not found"})");
}

TEST_F(NodeRoutesTest, ConnectingAddsOneEntryPerTargetAndSides) {
  const std::string from = newNode(ordered_json::object())["id"].get<std::string>();
  const QString connect = path(from, "/connect");
  // Without sides the entry runs from right to left, stored as "t:right:left". The second call
  // would add the same text and only gets a note, while top and bottom make a different entry for
  // the same target.
  EXPECT_EQ(client->post(connect, {{"toId", "t"}}).text(), R"({"ok":true})");
  EXPECT_EQ(client->post(connect, {{"toId", "t"}}).text(), R"({"ok":true,"note":"already connected"})");
  EXPECT_EQ(client->post(connect, {{"toId", "t"}, {"fromSide", "top"}, {"toSide", "bottom"}}).text(), R"({"ok":true})");
  // An entry with a colour is another entry.
  const MindMapNode stored = *nodesBox().get(from);
  // copyWith replaces the whole list, so the entries for "t" are gone and only the coloured one
  // for "u" remains.
  nodesBox().put(stored.copyWith({.connections = std::vector<std::string>{"u:right:left:3"}}));
  container.notifier(nodesProvider).reloadNodes();  // as sync does after writing a box
  EXPECT_EQ(client->post(connect, {{"toId", "u"}}).text(), R"({"ok":true})");
  // Entries are compared as whole texts: "u:right:left" is not equal to "u:right:left:3", so it is
  // appended behind it and not taken for a duplicate.
  EXPECT_EQ(nodesBox().get(from)->connections(), (std::vector<std::string>{"u:right:left:3", "u:right:left"}));
  // Connecting writes to connections only; connectedTo is a separate list and stays empty.
  EXPECT_TRUE(nodesBox().get(from)->connectedTo().empty());

  EXPECT_EQ(client->post(connect, ordered_json::object()).text(), R"({"error":"toId required"})");
  EXPECT_EQ(client->post(path("none", "/connect"), {{"toId", "t"}}).text(), R"({"error":"from node not found"})");
}

TEST_F(NodeRoutesTest, DeletingANodeTakesTheNodesBelowIt) {
  const std::string parent = newNode(ordered_json::object())["id"].get<std::string>();
  // The child hangs on its parent by parentId alone, with no connection between them, so it is
  // this field that the delete has to follow.
  const std::string child = newNode({{"parentId", parent}})["id"].get<std::string>();
  const std::string other = newNode(ordered_json::object())["id"].get<std::string>();
  EXPECT_EQ(client->remove(path(parent)).text(), R"({"ok":true})");
  EXPECT_FALSE(nodesBox().get(parent).has_value());
  EXPECT_FALSE(nodesBox().get(child).has_value());
  EXPECT_TRUE(nodesBox().get(other).has_value());
}

// The same delete as the canvas's: no other node keeps an entry that names the node.
TEST_F(NodeRoutesTest, DeletingANodeDropsTheEntriesOfOtherNodesThatNameIt) {
  const std::string gone = newNode({{"label", "gone"}})["id"].get<std::string>();
  const std::string kept = newNode({{"label", "kept"}})["id"].get<std::string>();
  const std::string source = newNode({{"label", "source"}})["id"].get<std::string>();
  ASSERT_EQ(client->post(path(source, "/connect"), {{"toId", gone}}).status, 200);
  ASSERT_EQ(client->post(path(source, "/connect"), {{"toId", kept}}).status, 200);
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  // The connect route does not fill connectedTo, so it is set here by hand. Going through the
  // notifier avoids the separate reload that a direct write to the box needs.
  nodes.updateNode(nodesBox().get(source)->copyWith({.connectedTo = std::vector<std::string>{gone, kept}}));

  EXPECT_EQ(client->remove(path(gone)).status, 200);
  const MindMapNode after = *nodesBox().get(source);
  // Only the entries naming the deleted node go. The one for "kept" survives in both lists, with
  // its default sides in connections.
  EXPECT_EQ(after.connections(), (std::vector<std::string>{kept + ":right:left"}));
  EXPECT_EQ(after.connectedTo(), (std::vector<std::string>{kept}));
}

TEST_F(NodeRoutesTest, AViewerMakesChangesOrMovesNoNode) {
  const ordered_json node = newNode({{"label", "kept"}});
  const std::string id = node["id"].get<std::string>();
  becomeViewer();
  // Each row is one kind of write. The null in the DELETE row is turned into an empty body below
  // and is not sent as the text "null".
  for (const auto& [method, target, body] : std::vector<std::tuple<QByteArray, QString, ordered_json>>{
           {"POST", "/brainstorms/b/nodes", ordered_json::object()},
           {"PATCH", path(id), {{"x", 5}}},
           {"POST", path(id, "/connect"), {{"toId", "t"}}},
           {"DELETE", path(id), nullptr}}) {
    const ApiAnswer answer =
        client->send(method, target, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
    EXPECT_EQ(answer.status, 403) << target.toStdString();
  }
  // One node means that the POST added none and the DELETE removed none; the comparison after it
  // covers the PATCH and the connect.
  ASSERT_EQ(nodesBox().values().size(), 1u);
  EXPECT_EQ(storedJson(id), node);
}

}  // namespace
}  // namespace velmora
