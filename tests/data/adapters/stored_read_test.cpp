// How stored records are read back: defaults, repeated and unknown fields, refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/data/adapters/stored_fields.h"
#include "app/data/records/app_settings.h"
#include "app/data/records/board.h"
#include "app/data/records/category.h"
#include "app/data/records/comment.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/space.h"
#include "app/data/records/task.h"
#include "app/data/store/cask_error.h"
#include "tests/data/adapters/adapter_test_support.h"

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

// Adds nothing to the shared fixture; the class only gives these tests a name of their own.
class StoredReadTest : public AdapterStoreTest {};

// T cannot be deduced from the arguments, so the caller names the record type, as in
// read<Category>(box, "twice").
template <class T>
std::shared_ptr<const T> read(const std::shared_ptr<store::Box>& box, const std::string& key) {
  return storedRecord<T>(box->getValue(key));
}

// Two ways of lacking a field are covered: drop leaves its number out of the payload, while
// setNull keeps the number and stores null under it. Both have to end in the same default.
TEST_F(StoredReadTest, AbsentAndNullFieldsTakeTheirStoredDefaults) {
  // The check receives the untyped value, not a record, so that cases for different record types
  // fit in one table. Each check names its own type through storedRecord.
  struct Case {
    std::string name;
    std::string kind;
    std::function<void(StoredPayload&)> edit;
    std::function<void(const store::Value&)> check;
  };
  const std::vector<Case> cases = {
      {"node without 21 and 22", "MindMapNode", [](StoredPayload& p) { p.drop({21, 22}); },
       [](const store::Value& v) {
         // An index has -1 as its default, while an optional member such as the pen points comes
         // back as nullopt.
         EXPECT_EQ(storedRecord<MindMapNode>(v)->fillColorIndex(), -1);
         EXPECT_EQ(storedRecord<MindMapNode>(v)->penPoints(), std::nullopt);
       }},
      {"node with 21 null", "MindMapNode", [](StoredPayload& p) { p.setNull({21}); },
       [](const store::Value& v) { EXPECT_EQ(storedRecord<MindMapNode>(v)->fillColorIndex(), -1); }},
      {"task with fields 0 to 11 and 14", "Task", [](StoredPayload& p) { p.drop({12, 13}); },
       [](const store::Value& v) {
         // Fields 12 and 13 are missing from the middle of the record, and 14 still follows them.
         // The reader must go by the stored field numbers: if it counted positions, everything
         // behind the gap would land in the wrong member.
         EXPECT_TRUE(storedRecord<Task>(v)->comments().empty());
         EXPECT_TRUE(storedRecord<Task>(v)->checklists().empty());
         // This value does not belong to the dropped fields; it shows that the rest of the record
         // survives the gap.
         EXPECT_EQ(storedRecord<Task>(v)->previousColumnId(), "c1");
       }},
      {"task with null lists", "Task", [](StoredPayload& p) { p.setNull({12, 13}); },
       [](const store::Value& v) { EXPECT_TRUE(storedRecord<Task>(v)->comments().empty()); }},
      {"folder without area", "Folder", [](StoredPayload& p) { p.drop({6}); },
       [](const store::Value& v) { EXPECT_EQ(storedRecord<Folder>(v)->area(), "brainstorm"); }},
      {"folder with null area", "Folder", [](StoredPayload& p) { p.setNull({6}); },
       [](const store::Value& v) { EXPECT_EQ(storedRecord<Folder>(v)->area(), "brainstorm"); }},
      {"board without isFavorite", "Board", [](StoredPayload& p) { p.drop({8}); },
       [](const store::Value& v) { EXPECT_FALSE(storedRecord<Board>(v)->isFavorite()); }},
      {"column without colorValue", "BoardColumn", [](StoredPayload& p) { p.drop({4}); },
       [](const store::Value& v) { EXPECT_EQ(storedRecord<BoardColumn>(v)->colorValue(), -1); }},
      {"comment without mentions", "Comment", [](StoredPayload& p) { p.drop({5}); },
       [](const store::Value& v) { EXPECT_TRUE(storedRecord<Comment>(v)->mentions().empty()); }},
      {"label with null colorValue", "Label", [](StoredPayload& p) { p.setNull({3}); },
       [](const store::Value& v) { EXPECT_EQ(storedRecord<Label>(v)->colorValue(), -1); }},
      {"event without sortOrder", "Event", [](StoredPayload& p) { p.drop({15}); },
       [](const store::Value& v) { EXPECT_EQ(storedRecord<Event>(v)->sortOrder(), 0.0); }},
      {"event without its optional fields", "Event",
       [](StoredPayload& p) { p.drop({2, 5, 6, 9, 11, 13, 16}); },
       [](const store::Value& v) {
         // Seven fields are dropped at once and seven members are checked, so none of them may
         // depend on another being present.
         const auto event = storedRecord<Event>(v);
         EXPECT_EQ(event->description(), std::nullopt);
         EXPECT_EQ(event->startTime(), std::nullopt);
         EXPECT_EQ(event->endTime(), std::nullopt);
         EXPECT_EQ(event->reminder(), std::nullopt);
         EXPECT_EQ(event->recurrence(), std::nullopt);
         EXPECT_EQ(event->pinnedWeekday(), std::nullopt);
         EXPECT_EQ(event->spaceId(), std::nullopt);
       }},
      {"space without members and role", "Space", [](StoredPayload& p) { p.drop({5, 8}); },
       [](const store::Value& v) {
         EXPECT_TRUE(storedRecord<Space>(v)->members().empty());
         // The fallback role is a text and not an empty one, so a space stored without a role
         // still gives its reader a usable answer.
         EXPECT_EQ(storedRecord<Space>(v)->myRole(), "editor");
       }},
      {"space without remote id and invite code", "Space", [](StoredPayload& p) { p.drop({6, 7}); },
       [](const store::Value& v) {
         EXPECT_EQ(storedRecord<Space>(v)->remoteId(), std::nullopt);
         EXPECT_EQ(storedRecord<Space>(v)->inviteCode(), std::nullopt);
       }},
      {"member without pending", "SpaceMember", [](StoredPayload& p) { p.drop({4}); },
       [](const store::Value& v) { EXPECT_FALSE(storedRecord<SpaceMember>(v)->pending()); }},
      {"settings with null overrides", "AppSettings", [](StoredPayload& p) { p.setNull({2}); },
       [](const store::Value& v) { EXPECT_TRUE(storedRecord<AppSettings>(v)->shortcutOverrides().empty()); }},
  };

  // The case name doubles as the key in the box. Two cases with the same name would share one
  // entry, and one of them would go unchecked, so names must stay unique.
  std::vector<std::pair<std::string, Bytes>> entries;
  for (const Case& c : cases) {
    // Each case starts from a complete sample of its kind and changes only the fields it names, so
    // a failing check points at those fields.
    StoredPayload payload = payloadOf(cask, sample(c.kind).value);
    c.edit(payload);
    entries.emplace_back(c.name, encode(cask, payload));
  }
  // The payloads go through an actual box open, so the defaults are tested on the path that stored
  // files take, not on a lone decode.
  const std::shared_ptr<store::Box> box = openHandMadeBox("defaults", entries);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const store::Value value = box->getValue(c.name);
    // A null value means that the record is not in the box under this name. The test stops here
    // because the checks dereference the record without looking.
    ASSERT_FALSE(value.isNull());
    c.check(value);
  }
}

// Covers payloads that carry more than the record needs: a number that occurs twice, and a number
// the record type does not know, placed behind or ahead of a known one.
TEST_F(StoredReadTest, ALaterFieldWinsAndUnknownFieldNumbersAreSkipped) {
  const store::Value category = sample("Category").value;
  // In "twice" the sample's own field 2 comes first and the appended 7 second. In "extra first"
  // field 0 is taken out, then 30 and 0 are appended, which leaves 30 directly before the id.
  const std::shared_ptr<store::Box> box = openHandMadeBox(
      "categories",
      {{"twice", encode(cask, payloadOf(cask, category).append(2, store::Value(7)))},
       {"extra", encode(cask, payloadOf(cask, category).append(30, store::Value("unknown")))},
       // An unknown number before a known one: the reader keeps its place in the payload.
       {"extra first", encode(cask, payloadOf(cask, category).drop({0}).append(30, store::Value(1.5))
                                        .append(0, store::Value("work")))}});
  // Field 2 is the colorIndex. The fields are taken in payload order, so the 7 at the end replaces
  // the value read earlier.
  EXPECT_EQ(read<Category>(box, "twice")->colorIndex(), 7);
  // The whole content is compared, not one member, so an unknown field that disturbed any
  // neighbour would show.
  EXPECT_EQ(sample("Category").content(box->getValue("extra")), sample("Category").content(category));
  // To reach field 0 the reader has to consume the real stored under 30 completely. Skipping only
  // the number would make it take bytes of 1.5 for the next field.
  EXPECT_EQ(sample("Category").content(box->getValue("extra first")), sample("Category").content(category));
}

TEST_F(StoredReadTest, MalformedPayloadsAreRefused) {
  // The message is part of the expectation, since it is what tells a maintainer which record,
  // field and element of a damaged store is at fault.
  struct Refusal {
    std::string kind;
    std::function<void(StoredPayload&)> spoil;
    std::string message;
  };
  // Two of the edits below capture this by reference. That holds because the table is used up
  // inside this test.
  const store::Value text("x");
  // Elements are counted from 0: in the tags list {"x", 1} the text passes and the integer is
  // reported as element 1. For maps the number names the entry, and the wording tells a bad value
  // from a bad key. With all fields cleared, field 0 is the one reported.
  const std::vector<Refusal> refusals = {
      {"Category", [](StoredPayload& p) { p.fields.clear(); },
       "Stored Category: field 0 (id) must be a text, not none."},
      {"MindMapNode", [](StoredPayload& p) { p.drop({14}); },
       "Stored MindMapNode: field 14 (cornerRadius) must be a real, not none."},
      {"Event", [](StoredPayload& p) { p.drop({12}); },
       "Stored Event: field 12 (isPinned) must be a flag, not none."},
      {"Task", [](StoredPayload& p) { p.drop({9}); },
       "Stored Task: field 9 (tags) must be a text list, not none."},
      {"Category", [](StoredPayload& p) { p.set(2, store::Value(2.0)); },
       "Stored Category: field 2 (colorIndex) must be an integer, not a real."},
      {"Folder", [&](StoredPayload& p) { p.set(6, store::Value(3)); },
       "Stored Folder: field 6 (area) must be a text, not an integer."},
      {"Board", [&](StoredPayload& p) { p.set(4, store::Value(store::ValueList{text})); },
       "Stored Board: element 0 of field 4 (columns) must be a BoardColumn, not a text."},
      {"Board", [](StoredPayload& p) { p.set(4, store::Value(store::ValueList{sample("Checklist").value})); },
       "Stored Board: element 0 of field 4 (columns) must be a BoardColumn, not a Checklist."},
      {"Task", [&](StoredPayload& p) { p.set(9, store::Value(store::ValueList{text, store::Value(1)})); },
       "Stored Task: element 1 of field 9 (tags) must be a text, not an integer."},
      {"DailyStats",
       [](StoredPayload& p) { p.set(5, store::Value(store::ValueMap{{store::Value("work"), store::Value(1.5)}})); },
       "Stored DailyStats: element 0 of field 5 (categoryBreakdown) must be an integer, not a real."},
      {"AppSettings",
       [](StoredPayload& p) { p.set(2, store::Value(store::ValueMap{{store::Value(1), store::Value("x")}})); },
       "Stored AppSettings: element 0 of field 2 (shortcutOverrides) must be keyed by a text, not an integer."},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    StoredPayload payload = payloadOf(cask, sample(refusal.kind).value);
    refusal.spoil(payload);
    // Encoding stays outside the try block, so an error raised while the payload is built cannot
    // pass for the refusal under test.
    const Bytes bytes = encode(cask, payload);
    try {
      decode(cask, bytes);
      // Reached only when decode returns. The failure is recorded without ending the test, so the
      // remaining refusals still run.
      ADD_FAILURE() << "read without an error";
    } catch (const StoredRecordError& error) {
      EXPECT_STREQ(error.what(), refusal.message.c_str());
    }
  }
}

// Records are decoded during the open, so one unreadable record makes the whole open throw instead
// of surfacing at a later getValue.
TEST_F(StoredReadTest, AStoredRecordThatCannotBeReadFailsTheBoxOpen) {
  // A valid frame holding a category without fields: a type error, raised by the open.
  EXPECT_THROW(openHandMadeBox("categories", {{"a", {0x2A, 0x00}}}), StoredRecordError);
  // The failed open must not leave the box registered, or a later caller would find a half-read
  // box under this name.
  EXPECT_FALSE(cask.isBoxOpen("categories"));

  // A payload cut off after its count byte inside a valid frame: a range error.
  try {
    // The second byte announces five fields and nothing follows it, so the reader runs out of
    // bytes at the first one.
    openHandMadeBox("labels", {{"a", {0x29, 0x05}}});
    ADD_FAILURE() << "opened";
  } catch (const store::ByteRangeError& error) {
    EXPECT_STREQ(error.what(), "Not enough bytes available.");
  }
  EXPECT_FALSE(cask.isBoxOpen("labels"));
}

}  // namespace
}  // namespace velmora::testing
