// The stored form of a fingerprint: written straight as text, it must be the very text that
// nlohmann's compact dump of the same object gives, so snapshots stored before read the same.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/sync/engine/fingerprint.h"

namespace velmora {
// Named apart: this file shares a unity batch with the engine's other tests and their helpers.
namespace fingerprint_text {
namespace {

using Json = nlohmann::ordered_json;

// The object as the dump of an ordered_json gives it, for the named entities in their order.
std::string dumpedForm(const Fingerprint& fingerprint, const std::vector<std::string_view>& entities) {
  Json object = Json::object();
  for (const std::string_view entity : entities) {
    Json records = Json::object();
    if (const RecordTexts* texts = fingerprint.find(entity)) {
      texts->forEach([&records](const std::string& id, const std::string& text) { records[id] = text; });
    }
    object[std::string(entity)] = std::move(records);
  }
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

TEST(FingerprintTextTest, IsTheTextOfTheDumpedObjectAndReadsBack) {
  Fingerprint fingerprint;
  RecordTexts& tasks = fingerprint.of("tasks");
  tasks.set("t2", R"({"id":"t2","title":"quote \" and backslash \\ and tab	"})");
  tasks.set("t1", "{\"title\":\"Gr\u00fc\u00dfe \U0001F600, control \x01 and a bad byte \xff\"}");
  tasks.set("gone", "{}");
  tasks.erase("gone");
  tasks.set("t\"odd key\\", "plain");
  fingerprint.of("boards");  // an entity without records
  fingerprint.of("nodes").set("n1", "");

  EXPECT_EQ(fingerprint.toJsonText(), dumpedForm(fingerprint, {"tasks", "boards", "nodes"}));
  const std::vector<std::string_view> named = {"boards", "events", "tasks"};
  EXPECT_EQ(fingerprint.toJsonText(named), dumpedForm(fingerprint, named));

  const Fingerprint read = Fingerprint::fromJsonText(fingerprint.toJsonText());
  EXPECT_EQ(read.toJsonText(), fingerprint.toJsonText());
  EXPECT_EQ(*read.text("tasks", "t2"), *fingerprint.text("tasks", "t2"));
  EXPECT_EQ(read.text("tasks", "gone"), nullptr);
  EXPECT_EQ(Fingerprint().toJsonText(), "{}");
}

// Read as an ordered_json object read whole and walked would give it: keys in the text's
// order, a key given twice with its later value at its first place; anything else raises.
TEST(FingerprintTextTest, ReadsInTheOrderOfTheTextAndRefusesOtherForms) {
  const std::string text = R"({"tasks":{"b":"1","a":"2"},"nodes":{"n":"0","m":"1","n":"2"},"tasks":{"z":"4","y":"5"}})";
  const Json whole = Json::parse(text);
  const Fingerprint read = Fingerprint::fromJsonText(text);
  std::vector<std::string> expected;
  for (const auto& [entity, records] : whole.items()) {
    for (const auto& [id, recordText] : records.items()) expected.push_back(entity + "/" + id + "=" + recordText.get<std::string>());
  }
  std::vector<std::string> got;
  for (const auto& [entity, texts] : read.entities()) {
    texts.forEach([&](const std::string& id, const std::string& recordText) { got.push_back(entity + "/" + id + "=" + recordText); });
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(read.entities().size(), 2u);

  for (const char* bad : {"", "[]", "\"x\"", R"({"tasks":[]})", R"({"tasks":{"t1":{}}})", R"({"tasks":{"t1":1}})",
                          R"({"tasks":{"t1":"a"})", R"({"tasks":{}} trailing)"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Fingerprint::fromJsonText(bad), std::runtime_error);
  }
}

}  // namespace
}  // namespace fingerprint_text
}  // namespace velmora
