// The bytes that the record adapters write: type bytes, field counts, field order, nesting.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "app/data/records/category.h"
#include "app/data/records/task.h"
#include "tests/data/adapters/adapter_test_support.h"

namespace velmora::testing {
namespace {

// Needs just a registry, since these tests look at bytes in memory and open no box.
class StoredFormTest : public ::testing::Test {
 protected:
  StoredFormTest() { registerAdaptersWith(registry); }
  store::TypeRegistry registry;
};

// Spells out all 26 bytes, so a change in layout fails here even if writer and reader change
// together. Each field is its number, a kind byte and the data: text has a four-byte length, low
// byte first, and numbers are eight-byte floats, also low byte first. The leading 0x2A is 42,
// Category's id 10 plus 32.
TEST_F(StoredFormTest, CategoryIsWrittenAsItsDocumentedBytes) {
  const Bytes expected = {0x2A, 0x03,                                            // Category, 3 fields
                          0x00, 0x04, 0x01, 0x00, 0x00, 0x00, 0x61,              // 0: "a"
                          0x01, 0x04, 0x01, 0x00, 0x00, 0x00, 0x62,              // 1: "b"
                          0x02, 0x01, 0, 0, 0, 0, 0, 0, 0x00, 0x40};             // 2: 2 as float64
  EXPECT_EQ(encode(registry, storedValue(Category({.id = "a", .name = "b", .colorIndex = 2}))), expected);
}

// Converts to the store's own date-time type, which counts microseconds. The samples hold whole
// milliseconds, so the value read back can equal this one exactly.
store::Value at(const DateTime& dateTime) {
  return store::Value(store::DateTime{dateTime.microsecondsSinceEpoch(), dateTime.isUtc()});
}

// The samples' fields by stored number; none where the field holds nested records, whose
// elements are checked by the nesting test below.
const std::map<std::string, std::vector<std::optional<store::Value>>>& storedFields() {
  using store::TextList;
  using store::ValueMap;
  using store::Value;
  // A value's position in its row is its field number, so the order here is part of what is
  // tested. In Task, positions 10, 12 and 13 are empty because subtasks, comments and checklists
  // are nested records. Inserting a value in the middle would renumber those after it. Maps are
  // listed in the samples' order, not by key.
  static const std::map<std::string, std::vector<std::optional<Value>>> fields = {
      {"Event", {"e1", "Standup", "daily", at(kSampleUtc), at(kSampleLocal), "10:00", "10:15", "work", 5,
                 "15m", true, "weekly", true, 3, TextList{"a", "b"}, 3.5, "s1"}},
      {"Task", {"t1", "Write", "draft", "b1", "c2", "high", at(kSampleLater), at(kSampleLocal),
                at(kSampleUtc), TextList{"l1", "l2"}, std::nullopt, 7, std::nullopt, std::nullopt, "c1"}},
      {"Board", {"b1", "Sprint", "two weeks", 3, std::nullopt, at(kSampleUtc), "c2", "s1", true, "f1"}},
      {"MindMapNode", {"n1", "Idea", 4, "kurve", "n0", 10.5, -20.25, "m1", "pen", "bild:ab.png", 150.0,
                       70.0, TextList{"n2"}, "note", 8.0, 2, 3.5, 14.0, TextList{"n2:right:left:3"}, 0.5,
                       0.8, 6, "0.1,0.2;0.3,0.4"}},
      {"DailyStats", {"d1", at(kSampleLocal), 3, 25, 2,
                      ValueMap{{Value("work"), Value(2)}, {Value("home"), Value(1)}}}},
      {"ChecklistItem", {"i1", "Buy", true}},
      {"BoardColumn", {"c1", "To do", 0, 1, 0xFF112233}},
      {"Brainstorm", {"m1", "Plans", "ideas", 2, at(kSampleUtc), "f1", 2.5, "s1"}},
      {"AppSettings", {false, 0xFF00FF00, ValueMap{{Value("tasks.undo"), Value("ctrl|458781|Z|0")},
                                                         {Value("home.redo"), Value("ctrl|458781|Y|0")}},
                       "eigenes", "1,2,3"}},
      {"Label", {"l1", "Urgent", 3, 0xFFFF0000, "b1"}},
      {"Category", {"work", "Work", 4}},
      {"Comment", {"k1", "hi @ann", at(kSampleLater), "u1", "Ben", TextList{"u2"}}},
      {"Checklist", {"l1", "Steps", std::nullopt}},
      {"Folder", {"f1", "Boards", 5, at(kSampleLocal), "f0", "s1", "board"}},
      {"Space", {"s1", "Team", true, 6, at(kSampleUtc), std::nullopt, "r1", "inv", "viewer"}},
      {"SpaceMember", {"u2", "Ann", "ann@example.org", "viewer", true, "a1b2"}},
  };
  return fields;
}

// Checks the two header bytes directly, then takes the payload apart and compares it field by
// field with the table above. The expected values are written out separately from the samples, so
// two fields swapped by an adapter's writer and reader alike still show.
TEST_F(StoredFormTest, EveryRecordWritesItsTypeByteCountAndEveryFieldUnderItsNumber) {
  // With equal sizes, and at() throwing for an unknown kind, each sample has its row and no row is
  // left over.
  ASSERT_EQ(storedFields().size(), sampleRecords().size());
  for (const SampleRecord& record : sampleRecords()) {
    SCOPED_TRACE(record.kind);
    const Bytes bytes = encode(registry, record.value);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], record.typeId + 32);
    EXPECT_EQ(bytes[1], record.fieldCount);

    const std::vector<std::optional<store::Value>>& expected = storedFields().at(record.kind);
    const StoredPayload payload = payloadOf(registry, record.value);
    // The loop below indexes both lists with one number, so a differing length has to end the test
    // here.
    ASSERT_EQ(payload.fields.size(), expected.size());
    for (std::size_t number = 0; number < expected.size(); ++number) {
      // Fields must come in ascending order without gaps, because position and number are
      // compared.
      EXPECT_EQ(payload.fields[number].first, static_cast<int>(number));
      if (expected[number]) {
        EXPECT_EQ(payload.fields[number].second, *expected[number]) << "field " << number;
      } else {
        // For nested records just the kind is checked, as the table holds no value to compare
        // with.
        EXPECT_EQ(payload.fields[number].second.type(), store::ValueType::list) << "field " << number;
      }
    }
  }
  // The counts that the stored form is known by: nodes 23 (0x17), tasks 15, boards 10.
  EXPECT_EQ(encode(registry, sample("MindMapNode").value)[1], 0x17);
  EXPECT_EQ(encode(registry, sample("Task").value)[1], 15);
  EXPECT_EQ(encode(registry, sample("Board").value)[1], 10);
}

// The count stays at 15 when values are absent, so a number is present even if its value is null.
// Fields 2, 6, 8 and 14 are the description, deadline, completion time and previous column; the
// last two of these aren't named in the initializer and rely on their defaults.
TEST_F(StoredFormTest, FieldsThatHoldNoneAreStillWrittenAsNull) {
  const Task bare({.id = "t", .title = "T", .description = std::nullopt, .boardId = "b",
                   .columnId = "c", .priority = "low", .deadline = std::nullopt,
                   .createdAt = DateTime::fromMillisecondsSinceEpoch(0, true), .tags = {},
                   .subtasks = {}, .order = 0});
  const StoredPayload payload = payloadOf(registry, storedValue(bare));
  ASSERT_EQ(payload.fields.size(), 15u);
  for (int number : {2, 6, 8, 14}) {
    EXPECT_EQ(payload.fields[number].first, number);
    EXPECT_TRUE(payload.fields[number].second.isNull()) << "field " << number;
  }
  // An empty text list keeps its kind (9), and empty record lists are lists (10).
  EXPECT_EQ(payload.fields[9].second.type(), store::ValueType::textList);
  // Comments aren't set above either, so field 12 shows the default empty list. It is written as a
  // list and not as null, unlike the optional fields.
  EXPECT_EQ(payload.fields[12].second.type(), store::ValueType::list);
}

TEST_F(StoredFormTest, NestedRecordsAreListsWhoseElementsCarryTheirOwnTypeByte) {
  struct Nesting {
    std::string kind;
    int field;
    std::uint8_t elementTypeByte;
  };
  // The last number is the nested kind's type id plus 32: BoardColumn 6 gives 38, ChecklistItem 5
  // gives 37 and SpaceMember 22 gives 54.
  const std::vector<Nesting> nestings = {
      {"Board", 4, 38},  // columns
      {"Task", 10, 37},  // subtasks
      {"Task", 12, 43},  // comments
      {"Task", 13, 44},  // checklists
      {"Checklist", 2, 37},
      {"Space", 5, 54},
  };
  for (const Nesting& nesting : nestings) {
    SCOPED_TRACE(nesting.kind + " field " + std::to_string(nesting.field));
    const Bytes bytes = encode(registry, sample(nesting.kind).value);
    const std::size_t at = fieldOffset(registry, bytes, nesting.field);
    // A list starts with one kind byte and four count bytes, which puts its first element at
    // offset 5. The Board sample's two columns begin 0A 02 00 00 00 26 in hex. The check on the
    // size guards the reads below, and the low count byte is enough for lists this short.
    ASSERT_LT(at + 5, bytes.size());
    EXPECT_EQ(bytes[at], 10);                       // a list of any values
    EXPECT_GT(bytes[at + 1], 0);                    // its element count (u32, small)
    EXPECT_EQ(bytes[at + 5], nesting.elementTypeByte);  // the first element's type byte
  }
}

}  // namespace
}  // namespace velmora::testing
