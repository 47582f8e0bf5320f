// Reading change batches: what the server may send and what ends the exchange.
#include "app/sync/engine/change_batch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/sync/engine/sync_engine.h"
#include "fuzz/change_batch_input.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// Checks how parseChangeBatch() turns a server answer into upserts, deletes and a version, and
// that it refuses a malformed answer with a ChangeBatchError whose message names the trouble. Keys
// are split at their dot into entity and kind; those without exactly one dot are passed over, and
// the fraction of a version is cut off, so 7.9 gives 7. The later tests go to the size limit of a
// batch and then feed kept fuzz inputs through readUntrustedChangeBatch(), which must not throw.
TEST(ChangeBatchTest, KeepsUpsertsAndDeletesApartInTheOrderOfTheAnswer) {
  const ChangeBatch batch = parseChangeBatch(Json::parse(R"({
    "changes": {
      "boards.deletes": ["b1"],
      "tasks.upserts": [{"id": "t1"}],
      "boards.upserts": [{"id": "b2"}, {"id": "b3"}],
      "nodes.removed": ["n1"],
      "nodots": [1],
      "too.many.dots": [2],
      "tasks.upserts": [{"id": "t2"}]
    },
    "version": 7.9,
    "space": {"name": "ignored"}
  })"));

  EXPECT_EQ(batch.version, 7);
  ASSERT_EQ(batch.upserts.size(), 2u);
  EXPECT_EQ(batch.upserts[0].first, "tasks");
  EXPECT_EQ(batch.upserts[1].first, "boards");
  EXPECT_EQ(batch.upserts[1].second, (std::vector<Json>{{{"id", "b2"}}, {{"id", "b3"}}}));
  // Any kind but "upserts" is read as deletes.
  EXPECT_THAT(batch.deletes, ElementsAre(Pair("boards", ElementsAre("b1")), Pair("nodes", ElementsAre("n1"))));
}

TEST(ChangeBatchTest, WithoutChangesItIsEmpty) {
  // "changes" may be missing, while "version" may not; a negative version is taken as it is.
  const ChangeBatch batch = parseChangeBatch(Json::parse(R"({"version": -3})"));
  EXPECT_TRUE(batch.empty());
  EXPECT_EQ(batch.version, -3);
}

TEST(ChangeBatchTest, AnAnswerThatIsNoBatchIsRefusedWithTheKeyInTheMessage) {
  struct Case {
    const char* answer;
    const char* message;
  };
  // The number 18446744073709551615 is 2^64 - 1: it fits an unsigned 64-bit integer but not a
  // signed one, so it is out of range just as 1e300 is.
  const Case cases[] = {
      {R"({"changes": {}})", "no \"version\""},
      {R"({"version": "3"})", "\"version\" is not a number"},
      {R"({"version": true})", "\"version\" is not a number"},
      {R"({"version": 1e300})", "out of range"},
      {R"({"version": 18446744073709551615})", "out of range"},
      {R"({"version": 1, "changes": []})", "\"changes\" is not an object"},
      {R"({"version": 1, "changes": {"tasks.upserts": {"id": "t"}}})", "tasks.upserts is not a list"},
      {R"({"version": 1, "changes": {"tasks.upserts": ["t1"]}})", "not an object"},
      {R"({"version": 1, "changes": {"tasks.deletes": [{"id": "t1"}]}})", "not a text"},
      {R"({"version": 1, "space": "team"})", "\"space\" is not an object"},
      {R"([1])", "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The error is caught by hand so that its message can be checked; an exception of another type
    // would leave the test and fail it.
    try {
      parseChangeBatch(Json::parse(c.answer));
      ADD_FAILURE() << "accepted";
    } catch (const ChangeBatchError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
  }
}

// The first pull of a space brings every record it holds: a space at the engine's record cap
// comes in one batch, with as many deletes beside it; only more than that is refused.
TEST(ChangeBatchTest, AFullSpaceComesInOneBatchAndOnlyMoreIsRefused) {
  // Builds an answer with distinct ids, upserts for one entity and deletes for another, so the
  // limit is tried on the sum over both lists.
  const auto batchOf = [](std::size_t upserts, std::size_t deletes) {
    Json records = Json::array();
    for (std::size_t i = 0; i < upserts; ++i) records.push_back({{"id", "c" + std::to_string(i)}});
    Json ids = Json::array();
    for (std::size_t i = 0; i < deletes; ++i) ids.push_back("d" + std::to_string(i));
    return Json{{"version", 3}, {"changes", {{"categories.upserts", std::move(records)}, {"boards.deletes", std::move(ids)}}}};
  };
  const ChangeBatch full = parseChangeBatch(batchOf(SyncEngine::kMaxSpaceRecords, SyncEngine::kMaxSpaceRecords));
  ASSERT_EQ(full.upserts.size(), 1u);
  EXPECT_EQ(full.upserts[0].second.size(), SyncEngine::kMaxSpaceRecords);
  EXPECT_THROW(
      {
        try {
          // The two counts add up to kMaxBatchChanges + 1, the smallest batch that must be
          // refused.
          parseChangeBatch(batchOf(SyncEngine::kMaxSpaceRecords, kMaxBatchChanges - SyncEngine::kMaxSpaceRecords + 1));
        } catch (const ChangeBatchError& error) {
          EXPECT_THAT(error.what(), HasSubstr("holds more than " + std::to_string(kMaxBatchChanges) + " changes"));
          // Thrown again so that EXPECT_THROW sees the error after its text has been checked.
          throw;
        }
      },
      ChangeBatchError);
}

// Replays the inputs the fuzzer kept: each is read or refused, never a crash or another error.
TEST(ChangeBatchTest, EveryKeptFuzzInputIsReadSafely) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELMORA_CHANGE_BATCH_CORPUS)) {
    const std::string bytes = testing::readFile(entry.path().string());
    EXPECT_NO_THROW(readUntrustedChangeBatch(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        << entry.path();
    ++replayed;
  }
  // An empty corpus folder would let the loop pass without reading anything, so at least one input
  // is required.
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace velmora
