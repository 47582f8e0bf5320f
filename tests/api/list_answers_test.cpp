// The list answers of the local API, whose bodies are written away from the UI thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/api/api_router.h"
#include "app/api/build_api_router.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/repositories/box_accessors.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "tests/api/api_test_fixture.h"
#include "tests/api/raw_connection.h"
#include "tests/support/route_request.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ApiAnswer;
using testing::RawConnection;

class ListAnswersTest : public testing::ApiTest {
 protected:
  std::optional<ApiResponse> call(const QByteArray& method, const QByteArray& path, const QByteArray& body = {}) {
    return testing::routeRequest(router, method, path, body);
  }

  ApiRouter router = [this] {
    ApiRouter built;
    buildApiRouter(built, container);
    return built;
  }();
};

// A write answered after a list was asked for stays out of that list's answer, however late
// its body is written, and the next read shows it.
TEST_F(ListAnswersTest, AListAnswerShowsTheListAsItWasWhenItWasAsked) {
  struct Case {
    QByteArray list;
    QByteArray create;
    QByteArray body;
  };
  const Case cases[] = {
      {"/folders", "/folders", R"({"name":"fresh"})"},
      {"/brainstorms", "/brainstorms", R"({"name":"fresh"})"},
      {"/boards", "/boards", R"({"name":"fresh"})"},
      {"/brainstorms/m/nodes", "/brainstorms/m/nodes", R"({"label":"fresh"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.toStdString());
    std::optional<ApiResponse> asked = call("GET", c.list);
    ASSERT_TRUE(asked);
    ASSERT_EQ(call("POST", c.create, c.body)->status, 200);
    const ApiResponse before = withBodyWritten(std::move(*asked));
    EXPECT_EQ(before.status, 200);
    EXPECT_THAT(before.body.toStdString(), Not(HasSubstr("fresh")));
    EXPECT_THAT(withBodyWritten(*call("GET", c.list)).body.toStdString(), HasSubstr(R"("fresh")"));
  }
}

// Thousands of nodes go out whole, a HEAD counts the same bytes, and stopping the server while
// such answers are being written cuts their connections and leaves the server able to start.
TEST_F(ListAnswersTest, ABigAnswerGoesOutWholeAndAStopWhileItIsWrittenEndsCleanly) {
  std::vector<MindMapNode> nodes;
  nlohmann::ordered_json expected = nlohmann::ordered_json::array();
  for (int i = 0; i < 3000; ++i) {
    const std::string digits = std::to_string(10000 + i);  // ids in key order
    nodes.push_back(nodeFromJson(
        {{"id", "n" + digits}, {"label", "Idea " + digits}, {"x", i * 10.0}, {"y", 0.0}, {"mindmapId", "m"}}));
    expected.push_back(nodeToJson(nodes.back()));
  }
  nodesBox().putAll(nodes);
  container.notifier(nodesProvider).reloadNodes();

  const ApiAnswer got = client->get("/brainstorms/m/nodes");
  ASSERT_EQ(got.status, 200);
  EXPECT_EQ(got.json(), nlohmann::ordered_json({{"nodes", expected}}));
  EXPECT_EQ(client->send("HEAD", "/brainstorms/m/nodes").contentLength, QByteArray::number(got.body.size()));

  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < 4; ++i) {
    readers.push_back(std::make_unique<RawConnection>(server.port()));
    readers.back()->write("GET /brainstorms/m/nodes HTTP/1.1\r\n\r\nGET /health HTTP/1.1\r\n\r\n");
  }
  // Long enough for the requests to come in, far shorter than writing their answers takes.
  QTest::qWait(20);
  stopHttpApi(server);
  for (const auto& reader : readers) EXPECT_TRUE(reader->waitClosed());
  startHttpApi(server);
  ASSERT_TRUE(server.isRunning());
  EXPECT_EQ(testing::ApiClient(server.port()).get("/health").status, 200);
}

}  // namespace
}  // namespace velmora
