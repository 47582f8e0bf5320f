// Local team spaces and joining server spaces by invite link, on a real temporary profile
// against the fake sync server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/data/providers/repository_providers.h"
#include "app/data/providers/spaces_notifier.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/space.h"
#include "app/sync/spaces/create_space.h"
#include "tests/sync/signed_in_sync_fixture.h"
#include "tests/support/wait_for_task.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using testing::waitForTask;

// Drives joins through the real controller and looks at both ends: the spaces stored locally and
// the requests the fake server received.
class JoinSpaceTest : public testing::SignedInSyncTest {
 protected:
  // Waits for the join to finish. The result is empty on success and otherwise the error text,
  // while an exception raised by the join reaches the caller.
  std::optional<std::string> join(const std::string& link) { return waitForTask(controller().joinSpaceByLink(link)); }
  std::optional<Space> spaceWithRemote(const std::string& remoteId) {
    for (const Space& space : container.read(spacesProvider)) {
      // Matches on the server's id, since a joined space also has a separate local id. Spaces that
      // were never shared have no remote id and do not match.
      if (space.remoteId() == remoteId) return space;
    }
    return std::nullopt;
  }
  std::size_t joinRequests() const { return server.requestsTo("/sync/spaces/join").size(); }
};

TEST_F(JoinSpaceTest, ANewSpaceStaysLocalWithTheUserAsItsOwner) {
  startWithSession();
  const Space space = createSpace(container, "Studio", 4);
  const std::vector<Space>& spaces = container.read(spacesProvider);
  // The personal space is there from the start, so the new one is the second and last.
  ASSERT_EQ(spaces.size(), 2u);
  EXPECT_EQ(spaces.back().id(), space.id());
  EXPECT_NE(space.id(), "personal");
  EXPECT_EQ(space.name(), "Studio");
  EXPECT_EQ(space.colorIndex(), 4);
  EXPECT_FALSE(space.isPersonal());
  EXPECT_FALSE(space.remoteId());
  ASSERT_EQ(space.members().size(), 1u);
  EXPECT_EQ(space.members()[0].id(), "me");
  EXPECT_EQ(space.members()[0].name(), "You");
  EXPECT_EQ(space.members()[0].role(), "owner");
  // A session is active, so this shows that creating a space sends nothing by itself.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(JoinSpaceTest, TheCodeIsTheTrimmedLowerCasedLastPartOfTheLink) {
  startWithSession();
  struct Row {
    const char* link;
    std::optional<std::string> sentCode;  // none: refused before sending
    std::optional<std::string> result;
  };
  // The first link is trimmed, cut after its last slash and lower-cased: AbC123xY becomes
  // abc123xy. A code without slashes is used whole. A link ending in a slash leaves an empty last
  // part and is refused like blank input.
  const Row rows[] = {
      {"  http://127.0.0.1:8790/join/AbC123xY \n", "abc123xy", std::nullopt},
      {"BARECODE", "barecode", std::nullopt},
      {"http://127.0.0.1:8790/join/", std::nullopt, "That link looks empty."},
      {"   ", std::nullopt, "That link looks empty."},
  };
  for (const Row& row : rows) {
    // The server keeps the requests of earlier rows, so each row compares against the count just
    // before its own join.
    const std::size_t before = joinRequests();
    EXPECT_EQ(join(row.link), row.result) << row.link;
    if (!row.sentCode) {
      EXPECT_EQ(joinRequests(), before) << row.link;
      continue;
    }
    ASSERT_EQ(joinRequests(), before + 1) << row.link;
    EXPECT_EQ(Json::parse(server.requestsTo("/sync/spaces/join").back().body), Json({{"code", *row.sentCode}}));
  }
}

// The fixture registers a session on the server, but startWithSession is not called, so the
// controller has no token to send.
TEST_F(JoinSpaceTest, WithoutASessionNothingIsSent) {
  EXPECT_EQ(join("http://127.0.0.1:8790/join/abcd1234"),
            "Not connected to the server. Sign out and sign in again while the server is running.");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(JoinSpaceTest, AFirstJoinStoresTheSpacePullsFromTheStartAndMakesItCurrent) {
  startWithSession();
  testing::FakeRemoteSpace& remote = server.space("r-9");
  // The values are uneven on purpose for the checks below: colour 3.7 is stored as 3, and the
  // second member has no role and becomes an editor.
  remote.info = {{"name", "Design"},
                 {"colorIndex", 3.7},
                 {"inviteCode", "k9"},
                 {"members", Json::array({{{"userId", "u1"}, {"name", "Ada"}, {"email", kSessionEmail}, {"role", "owner"}},
                                          {{"userId", "u2"}, {"avatar", std::string(64, 'a')}}})}};
  // The record carries a foreign spaceId, which the pull must replace with the local id of the
  // joined space.
  remote.upsert("brainstorms", {{"id", "bs-1"}, {"name", "Ideas"}, {"createdAt", "2026-01-02T10:00:00.000"},
                                {"spaceId", "whatever"}});

  EXPECT_EQ(join("http://127.0.0.1:8790/join/K9"), std::nullopt);

  const std::optional<Space> space = spaceWithRemote("r-9");
  ASSERT_TRUE(space);
  EXPECT_EQ(space->name(), "Design");
  EXPECT_EQ(space->colorIndex(), 3);
  EXPECT_EQ(space->inviteCode(), "k9");
  ASSERT_EQ(space->members().size(), 2u);
  EXPECT_EQ(space->members()[1].id(), "u2");
  EXPECT_EQ(space->members()[1].role(), "editor");
  EXPECT_EQ(space->members()[1].avatar(), std::string(64, 'a'));
  EXPECT_EQ(container.read(currentSpaceIdProvider), space->id());
  const std::vector<testing::FakeSyncServer::Request> pulls = server.requestsTo("/sync/spaces/r-9/pull");
  ASSERT_EQ(pulls.size(), 1u);
  // A first join has no earlier position to continue from, so the pull asks for everything.
  EXPECT_EQ(pulls[0].query, "since=0");
  const std::optional<Brainstorm> pulled = brainstormsBox().get("bs-1");
  ASSERT_TRUE(pulled);
  EXPECT_EQ(pulled->spaceId(), space->id());
}

TEST_F(JoinSpaceTest, JoiningAKnownSpaceKeepsItsLocalIdNameAndColourAndReplacesItsMembers) {
  startWithSession();
  // Listed as the join answers it, so a pass running meanwhile agrees with the join.
  server.space("r-5").info = {{"members", Json::array({{{"userId", "u7"}, {"role", "viewer"}}})}};
  // Gives a local space the remote id r-5 by saving it straight through the repository. The
  // notifier does not take part in that write, so it has to reload before the join can recognise
  // the space.
  const Space known = createSpace(container, "Ours", 5);
  container.read(spaceRepositoryProvider)
      .saveSpace(known.copyWith({.members = {}, .remoteId = std::string("r-5"), .inviteCode = std::string("old")}));
  container.notifier(spacesProvider).reloadSpaces();
  // The scripted answer differs in name and colour and has no invite code, so each check below
  // shows whether the local or the server's value won.
  server.on("POST", "/sync/spaces/join").body =
      R"({"space":{"id":"r-5","name":"Theirs","colorIndex":9,"members":[{"userId":"u7","role":"viewer"}]}})";

  EXPECT_EQ(join("x/y/OLD"), std::nullopt);

  const std::vector<Space>& spaces = container.read(spacesProvider);
  // Still the personal space and the known one: the join updated the existing entry instead of
  // adding a third.
  ASSERT_EQ(spaces.size(), 2u);
  const Space& joined = spaces.back();
  EXPECT_EQ(joined.id(), known.id());
  EXPECT_EQ(joined.name(), "Ours");
  EXPECT_EQ(joined.colorIndex(), 5);
  EXPECT_EQ(joined.inviteCode(), "old");  // the answer had none
  ASSERT_EQ(joined.members().size(), 1u);
  EXPECT_EQ(joined.members()[0].id(), "u7");
  EXPECT_EQ(joined.members()[0].role(), "viewer");
}

// A colour that fits no integer would be undefined to convert; the space gets the first colour.
TEST_F(JoinSpaceTest, AColourIndexBeyondAnyIntegerFallsBackToTheFirst) {
  startWithSession();
  // Fractions are cut toward zero, so -2.9 gives -2. 18446744073709551615 is one below 2 to the
  // power of 64, too large for a signed 64-bit integer. The quoted 5 is a JSON string, not a
  // number, and also gives 0.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"1e300", 0}, {"-1e300", 0}, {"18446744073709551615", 0}, {"-2.9", -2}, {"7", 7}, {"\"5\"", 0}};
  int round = 0;
  for (const auto& [color, expected] : cases) {
    SCOPED_TRACE(color);
    // Each round needs a new remote id, because joining a known space keeps its local colour and
    // would repeat the first round's result.
    const std::string remote = "r-color-" + std::to_string(++round);
    server.on("POST", "/sync/spaces/join").body =
        std::string(R"({"space":{"id":")") + remote + R"(","name":"Colour","colorIndex":)" + color + "}}";
    EXPECT_EQ(join("x/y/c" + std::to_string(round)), std::nullopt);
    const std::optional<Space> space = spaceWithRemote(remote);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->colorIndex(), expected);
  }
}

TEST_F(JoinSpaceTest, ServerErrorsComeBackAsTextsAndARejectedSessionEndsIt) {
  startWithSession();
  server.on("POST", "/sync/spaces/join") = {.status = 404, .body = R"({"error":"Invite not found"})"};
  EXPECT_EQ(join("nope"), "Invite not found");
  // A 404 concerns only the invite, so the token stays and the next join can still reach the
  // server.
  EXPECT_TRUE(container.read(syncControllerProvider).token);

  // The 401 comes last because it clears the token, after which a join would be refused locally
  // without a request.
  server.on("POST", "/sync/spaces/join") = {.status = 401, .body = R"({"error":"Unauthorized"})"};
  EXPECT_EQ(join("nope"), "Unauthorized");
  EXPECT_FALSE(container.read(syncControllerProvider).token);
  EXPECT_TRUE(container.read(sessionEndedProvider));
  // Neither failed join stored a space, which leaves just the personal one.
  EXPECT_EQ(container.read(spacesProvider).size(), 1u);
}

TEST_F(JoinSpaceTest, AnAnswerWithoutASpaceIdRaisesAndStoresNothing) {
  startWithSession();
  // One answer has no space at all, the other a space without an id. Both raise an exception
  // instead of returning an error text, and the space list stays as it was.
  for (const char* body : {R"({"ok":true})", R"({"space":{"name":"No id"}})"}) {
    server.on("POST", "/sync/spaces/join").body = body;
    EXPECT_ANY_THROW(join("abc")) << body;
  }
  EXPECT_EQ(container.read(spacesProvider).size(), 1u);
}

}  // namespace
}  // namespace velmora
