// Folders and brainstorms through the local API, on real holders over a real profile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/data/repositories/box_accessors.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"
#include "app/data/records/mind_map_node.h"
#include "tests/api/api_test_fixture.h"

namespace velmora {
namespace {

using nlohmann::ordered_json;
using testing::ApiAnswer;

// The helpers create records through the routes under test and read the id straight from the
// answer without looking at its status. Use them only where the create has to succeed, so before
// becomeViewer() in a viewer test.
class LibraryRoutesTest : public testing::ApiTest {
 protected:
  std::string newFolder(const std::string& name) {
    return client->post("/folders", {{"name", name}}).json()["folder"]["id"].get<std::string>();
  }
  std::string newBrainstorm(const ordered_json& body) {
    return client->post("/brainstorms", body).json()["brainstorm"]["id"].get<std::string>();
  }
  std::string newNode(const std::string& brainstormId) {
    return client->post(QString::fromStdString("/brainstorms/" + brainstormId + "/nodes"), ordered_json::object())
        .json()["node"]["id"]
        .get<std::string>();
  }
  // Reads the box rather than asking the API, so the tests see what was really stored. The result
  // of get() is dereferenced unchecked, so the brainstorm must exist; nullopt then means that it
  // lies at the root.
  static std::optional<std::string> folderOf(const std::string& brainstormId) {
    return brainstormsBox().get(brainstormId)->folderId();
  }
};

TEST_F(LibraryRoutesTest, FoldersAreCreatedWithTheirNameAsGivenAndListed) {
  // An empty, a missing and a null name get the same refusal.
  for (const ordered_json& body : {ordered_json{{"name", ""}}, ordered_json::object(), ordered_json{{"name", nullptr}}}) {
    const ApiAnswer refused = client->post("/folders", body);
    EXPECT_EQ(refused.status, 400) << body.dump();
    EXPECT_EQ(refused.text(), R"({"error":"name required"})");
  }
  // Two spaces count as a name and are kept untrimmed, because only the empty text is refused.
  const ordered_json created = client->post("/folders", {{"name", "  "}, {"colorIndex", 3.9}}).json()["folder"];
  EXPECT_EQ(created["name"], "  ");
  EXPECT_EQ(created["colorIndex"], 3);  // whole numbers are truncated
  const std::string createdAt = created["createdAt"].get<std::string>();
  // The time is written without a UTC mark, yet DateTime::parse must still be able to read it.
  EXPECT_EQ(createdAt.find('Z'), std::string::npos);
  EXPECT_TRUE(DateTime::parse(createdAt).has_value());

  const ordered_json listed = client->get("/folders").json()["folders"];
  ASSERT_EQ(listed.size(), 1u);
  // Compares whole objects, so the list has to write a folder with the same keys and values as the
  // answer to its creation.
  EXPECT_EQ(listed[0], created);
  // The request never names an area; the route sets it.
  EXPECT_EQ(foldersBox().get(created["id"].get<std::string>())->area(), "brainstorm");
}

TEST_F(LibraryRoutesTest, DeletingAFolderMovesItsOwnBrainstormsToTheRootAndItsSubfolderUp) {
  const std::string parent = newFolder("parent");
  const std::string folder = newFolder("folder");
  const std::string inFolder = newBrainstorm({{"name", "in folder"}, {"folderId", folder}});
  // A subfolder can only be made by the library; the API makes top-level folders.
  const Folder made = *foldersBox().get(folder);
  // Copying the fields of the stored folder and changing only the parent keeps its id, so this put
  // replaces the record. The chain is then parent, folder, sub, with one brainstorm in folder and
  // one in sub.
  Folder::Fields underParent = made.fields();
  underParent.parentFolderId = parent;
  foldersBox().put(Folder(underParent));
  Folder::Fields subFields = made.fields();
  subFields.id = "sub";
  subFields.name = "sub";
  subFields.parentFolderId = folder;
  foldersBox().put(Folder(subFields));
  container.notifier(foldersProvider).reloadFolders();  // as sync does after writing a box
  const std::string inSub = newBrainstorm({{"name", "in sub"}, {"folderId", "sub"}});

  EXPECT_EQ(client->remove(QString::fromStdString("/folders/" + folder)).text(), R"({"ok":true})");
  EXPECT_FALSE(foldersBox().get(folder).has_value());
  // The brainstorm goes to the root and not to "parent", although the deleted folder had a parent.
  // Only the subfolder moves up one level, and the brainstorm inside it stays where it was.
  EXPECT_EQ(folderOf(inFolder), std::nullopt);
  EXPECT_EQ(foldersBox().get("sub")->parentFolderId(), parent);
  EXPECT_EQ(folderOf(inSub), "sub");
  // Deleting an unknown id is answered like a successful delete, so repeating a delete does no
  // harm.
  EXPECT_EQ(client->remove("/folders/no-such-folder").text(), R"({"ok":true})");
}

TEST_F(LibraryRoutesTest, BrainstormsAreMadeListedMovedAndDuplicatedWithTheirNodes) {
  const std::string folder = newFolder("f");
  const ordered_json made =
      client->post("/brainstorms", {{"name", "Plan"}, {"description", "d"}, {"colorIndex", 2}}).json()["brainstorm"];
  EXPECT_EQ(made["name"], "Plan");
  EXPECT_EQ(made["description"], "d");
  EXPECT_EQ(made["folderId"], nullptr);
  // Checks the JSON type and not the value: an order written as a whole number without a fraction
  // would fail here.
  EXPECT_TRUE(made["order"].is_number_float());
  const std::string id = made["id"].get<std::string>();
  newNode(id);
  newNode(id);

  EXPECT_EQ(client->patch(QString::fromStdString("/brainstorms/" + id + "/folder"), {{"folderId", folder}}).status, 200);
  EXPECT_EQ(folderOf(id), folder);
  // A body without folderId is no error: it takes the brainstorm out of its folder.
  EXPECT_EQ(client->patch(QString::fromStdString("/brainstorms/" + id + "/folder"), ordered_json::object()).status, 200);
  EXPECT_EQ(folderOf(id), std::nullopt);

  const ordered_json copy = client->post(QString::fromStdString("/brainstorms/" + id + "/duplicate"), ordered_json::object()).json();
  const std::string copyId = copy["brainstorm"]["id"].get<std::string>();
  EXPECT_EQ(copy["brainstorm"]["name"], "Plan_copy");
  // The copy has two nodes of its own under its new id, matching the two made for the original.
  EXPECT_EQ(client->get(QString::fromStdString("/brainstorms/" + copyId + "/nodes")).json()["nodes"].size(), 2u);

  const ApiAnswer unknown = client->post("/brainstorms/no-such/duplicate", ordered_json::object());
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.text(), R"({"error":"not found"})");

  // The original and its copy make two; the refused duplicate of an unknown id left nothing
  // behind.
  EXPECT_EQ(client->get("/brainstorms").json()["brainstorms"].size(), 2u);
  EXPECT_EQ(client->remove(QString::fromStdString("/brainstorms/" + id)).status, 200);
  EXPECT_FALSE(brainstormsBox().get(id).has_value());
  // The node list of a deleted brainstorm is an empty list, which also shows that its nodes went
  // with it.
  EXPECT_TRUE(client->get(QString::fromStdString("/brainstorms/" + id + "/nodes")).json()["nodes"].empty());
}

TEST_F(LibraryRoutesTest, NodesOfAnotherSpaceAreListedWhileItsBrainstormsAreNot) {
  // Written straight into the box, because the create helper sends no space and this record has to
  // belong to "team".
  brainstormsBox().put(Brainstorm(Brainstorm::Fields{.id = "theirs", .name = "Theirs", .description = std::nullopt,
                                                     .colorIndex = 0, .createdAt = DateTime::now(), .spaceId = "team"}));
  const std::string node = newNode("theirs");
  // The brainstorm list is filtered by space, while the node list goes by the brainstorm id alone.
  // The same records therefore give zero brainstorms here and one node below.
  EXPECT_TRUE(client->get("/brainstorms").json()["brainstorms"].empty());
  const ordered_json nodes = client->get("/brainstorms/theirs/nodes").json()["nodes"];
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0]["id"], node);
}

TEST_F(LibraryRoutesTest, AViewerKeepsEveryNodeOfABrainstormItMayNotDelete) {
  brainstormsBox().put(Brainstorm(Brainstorm::Fields{.id = "shared", .name = "Shared", .description = std::nullopt,
                                                     .colorIndex = 0, .createdAt = DateTime::now(), .spaceId = "team"}));
  // Both nodes have to exist before the role changes, since a viewer's request to add a node is
  // refused.
  const std::string first = newNode("shared");
  const std::string second = newNode("shared");
  becomeViewer();

  const ApiAnswer refused = client->remove("/brainstorms/shared");
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.text(), R"({"error":"read-only space"})");
  EXPECT_TRUE(brainstormsBox().get("shared").has_value());
  // The refusal has to come before the first node is deleted. Were the nodes removed first and the
  // brainstorm checked afterwards, the answer would still be 403 but these two would be gone.
  EXPECT_TRUE(nodesBox().get(first).has_value());
  EXPECT_TRUE(nodesBox().get(second).has_value());

  EXPECT_EQ(client->patch("/brainstorms/shared/folder", {{"folderId", "f"}}).status, 403);
  EXPECT_EQ(folderOf("shared"), std::nullopt);
  // Duplicating answers 404 here, unlike the 403 of the other refused writes, and the count below
  // shows that no copy was stored.
  EXPECT_EQ(client->post("/brainstorms/shared/duplicate", ordered_json::object()).status, 404);
  EXPECT_EQ(brainstormsBox().values().size(), 1u);
  // Nor may it create folders or brainstorms: the team's server would refuse their push.
  EXPECT_EQ(client->post("/folders", {{"name", "mine"}}).status, 403);
  EXPECT_EQ(client->post("/brainstorms", {{"name", "mine"}}).status, 403);
  // Still only "shared": the status alone would not show a record that was stored before the
  // refusal.
  EXPECT_EQ(brainstormsBox().values().size(), 1u);
  EXPECT_TRUE(foldersBox().values().empty());
}

}  // namespace
}  // namespace velmora
