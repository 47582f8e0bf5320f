/*
 * Checks how mind map nodes, brainstorms and folders are read from JSON, written back and copied
 * with changes. A complete sample text per record type feeds the round trips, the refusal tables
 * and the copies. Dumps are compared as text, so the key order and the written form of numbers
 * count: 10 and 10.0 differ. The rules are not uniform across the types: a fractional colorIndex
 * is refused for nodes and brainstorms but cut for folders, and none in a copy empties some fields
 * while others keep their value.
 */
#include <gtest/gtest.h>

#include "app/data/records/brainstorm.h"
#include "app/data/records/folder.h"
#include "app/data/records/json_fields.h"
#include "app/data/records/mind_map_node.h"
#include "tests/data/records/record_test_support.h"

namespace velmora {
namespace {

using testing::expectRefusals;
using testing::keysOf;
using Kind = JsonReadError::Kind;

class CanvasRecordsTest : public testing::BerlinTimeTest {};

// Real fields are written with a decimal point, as in -4.0, because the writer gives them back
// that way; a plain -4 would make the round trip differ.
const char* const kFullNode = R"({
  "id": "n1", "label": "Idea", "colorIndex": 1000, "size": "medium", "parentId": "n0",
  "x": 10.5, "y": -4.0, "mindmapId": "b1", "shape": "circle", "imagePath": "bild:ab.png",
  "width": 200.0, "height": 80.0, "connectedTo": ["n2", "n3"], "description": "note",
  "cornerRadius": 4.0, "strokeColorIndex": 4294967295, "strokeWidth": 3.0, "fontSize": 18.0,
  "connections": ["n2:right:left", "n3:top:bottom:5"], "rotation": 0.5, "opacity": 0.9,
  "fillColorIndex": 2, "penPoints": "0,0 0.5,0.25 1,1"})";

// Leaves cornerRadius, fontSize, connections, rotation, opacity, penPoints and two of the colour
// indexes to the constructor's defaults. parentId, imagePath and description hold values, so that
// a copy shows whether they were kept or emptied.
MindMapNode plainNode() {
  return MindMapNode({.id = "n1", .label = "Idea", .colorIndex = 3, .size = "medium",
                      .parentId = "p", .x = 1.0, .y = 2.0, .mindmapId = "b1", .shape = "rounded",
                      .imagePath = "old.png", .width = 140.0, .height = 60.0,
                      .connectedTo = {"n2"}, .description = "text", .strokeWidth = 2.0});
}

// penPoints is the exception among the optional keys: when absent it is left out of the output,
// while the other empty fields are written as null. A node therefore has 22 keys without it and 23
// with it, and it comes last.
TEST_F(CanvasRecordsTest, NodeWritesItsKeysInOrderAndPenPointsOnlyWhenPresent) {
  const Json withPen = Json::parse(kFullNode);
  EXPECT_EQ(nodeToJson(nodeFromJson(withPen)).dump(), withPen.dump());

  Json withoutPen = withPen;
  withoutPen.erase("penPoints");
  const MindMapNode node = nodeFromJson(withoutPen);
  EXPECT_FALSE(node.penPoints());
  const Json written = nodeToJson(node);
  EXPECT_EQ(written.size(), 22u);
  EXPECT_EQ(written.dump(), withoutPen.dump());

  const auto keys = keysOf(nodeToJson(nodeFromJson(withPen)));
  ASSERT_EQ(keys.size(), 23u);
  EXPECT_EQ(keys.back(), "penPoints");
}

// In the first half all three fields are given as none, yet only imagePath and description turn
// into null; parentId keeps "p". The second half checks that the reader fills in the same defaults
// as the constructor for fields such as cornerRadius and opacity.
TEST_F(CanvasRecordsTest, NodeDefaultsOfTheConstructorAndTheReader) {
  // The constructor fills what the program leaves out; nulls are written, never dropped.
  EXPECT_EQ(nodeToJson(plainNode().copyWith({.parentId = std::nullopt, .imagePath = std::nullopt,
                                             .description = std::nullopt}))
                .dump(),
            Json::parse(R"({"id":"n1","label":"Idea","colorIndex":3,"size":"medium","parentId":"p",
              "x":1.0,"y":2.0,"mindmapId":"b1","shape":"rounded","imagePath":null,"width":140.0,
              "height":60.0,"connectedTo":["n2"],"description":null,"cornerRadius":12.0,
              "strokeColorIndex":-1,"strokeWidth":2.0,"fontSize":12.0,"connections":[],
              "rotation":0.0,"opacity":0.15,"fillColorIndex":-1})")
                .dump());

  // Missing and null keys read alike; integers where reals belong are read as reals.
  const char* minimal[] = {
      R"({"id":"n","label":"L","x":10,"y":20,"mindmapId":"b"})",
      R"({"id":"n","label":"L","x":10,"y":20,"mindmapId":"b","colorIndex":null,"size":null,
          "parentId":null,"shape":null,"imagePath":null,"width":null,"height":null,
          "connectedTo":null,"description":null,"cornerRadius":null,"strokeColorIndex":null,
          "strokeWidth":null,"fontSize":null,"connections":null,"rotation":null,"opacity":null,
          "fillColorIndex":null,"penPoints":null,"unknown":[1,2]})",
  };
  // Both texts must give the same output. The key "unknown" is ignored, and a null penPoints
  // counts as absent, so it is not written.
  for (const char* text : minimal) {
    SCOPED_TRACE(text);
    EXPECT_EQ(nodeToJson(nodeFromJson(Json::parse(text))).dump(),
              Json::parse(R"({"id":"n","label":"L","colorIndex":0,"size":"medium","parentId":null,
                "x":10.0,"y":20.0,"mindmapId":"b","shape":"rounded","imagePath":null,"width":140.0,
                "height":60.0,"connectedTo":[],"description":null,"cornerRadius":12.0,
                "strokeColorIndex":-1,"strokeWidth":2.0,"fontSize":12.0,"connections":[],
                "rotation":0.0,"opacity":0.15,"fillColorIndex":-1})")
                  .dump());
  }
}

// Integer fields refuse a real even when it is whole, so both 3.0 and 1e3 fail for colorIndex. The
// value 18446744073709551615 is an integer but lies above the signed 64-bit maximum of
// 9223372036854775807. Wrong list elements are reported with their index, so "a" followed by null
// gives connections[1].
TEST_F(CanvasRecordsTest, NodeReaderRefusals) {
  expectRefusals(nodeFromJson, Json::parse(kFullNode),
                 {
                     {"/id", std::nullopt, "id"},
                     {"/id", nullptr, "id"},
                     {"/id", 7, "id"},
                     {"/label", std::nullopt, "label"},
                     {"/mindmapId", std::nullopt, "mindmapId"},
                     {"/x", std::nullopt, "x"},
                     {"/y", "1", "y"},
                     {"/colorIndex", 3.0, "colorIndex"},
                     {"/colorIndex", 1e3, "colorIndex"},
                     {"/colorIndex", 18446744073709551615u, "colorIndex"},
                     {"/fillColorIndex", 1.5, "fillColorIndex"},
                     {"/width", true, "width"},
                     {"/size", 1, "size"},
                     {"/parentId", Json::array(), "parentId"},
                     {"/connectedTo", Json::array({1}), "connectedTo[0]"},
                     {"/connections", Json::array({"a", nullptr}), "connections[1]"},
                     {"/connectedTo", "n2", "connectedTo"},
                     {"/penPoints", 0, "penPoints"},
                 });
  // A top-level value that is not an object must fail with the reader's own exception type, like a
  // bad key.
  EXPECT_THROW(nodeFromJson(Json::array()), JsonReadError);
  EXPECT_THROW(nodeFromJson(Json("text")), JsonReadError);
}

// The id, size and mindmapId are not among the changes and must come out as in the sample. Whole
// numbers given for real fields, such as x = 1, are written as 1.0.
TEST_F(CanvasRecordsTest, NodeCopyTakesEveryChangeableField) {
  const MindMapNode original = nodeFromJson(Json::parse(kFullNode));
  const MindMapNode copy = original.copyWith({
      .label = "B", .colorIndex = 4, .parentId = "p2", .x = 1, .y = 2, .shape = "diamond",
      .imagePath = "c.png", .width = 3, .height = 4, .connectedTo = std::vector<std::string>{"z"},
      .description = "d", .cornerRadius = 5, .strokeColorIndex = 6, .strokeWidth = 7,
      .fontSize = 8, .connections = std::vector<std::string>{"z:top:left"}, .rotation = 9,
      .opacity = 0.5, .fillColorIndex = 10, .penPoints = "1,1",
  });
  EXPECT_EQ(nodeToJson(copy).dump(),
            Json::parse(R"({"id":"n1","label":"B","colorIndex":4,"size":"medium","parentId":"p2",
              "x":1.0,"y":2.0,"mindmapId":"b1","shape":"diamond","imagePath":"c.png","width":3.0,
              "height":4.0,"connectedTo":["z"],"description":"d","cornerRadius":5.0,
              "strokeColorIndex":6,"strokeWidth":7.0,"fontSize":8.0,"connections":["z:top:left"],
              "rotation":9.0,"opacity":0.5,"fillColorIndex":10,"penPoints":"1,1"})")
                .dump());
  // The original is untouched.
  EXPECT_EQ(nodeToJson(original).dump(), Json::parse(kFullNode).dump());
}

// A field can be left out, given as none or given with a value. For imagePath and description the
// first keeps the old value and the second empties it; for parentId both keep it.
TEST_F(CanvasRecordsTest, NodeCopyTellsNoneFromNotGiven) {
  const MindMapNode node = plainNode();
  struct Case {
    const char* name;
    MindMapNode::Changes changes;
    std::optional<std::string> parentId, imagePath, description;
  };
  // The last case passes std::optional objects and not bare values. One that holds "x.png" sets
  // the field, and an empty one counts as given none, so description is emptied and not kept.
  Case cases[] = {
      {"nothing given", {}, "p", "old.png", "text"},
      {"none given", {.parentId = std::nullopt, .imagePath = std::nullopt, .description = std::nullopt},
       "p", std::nullopt, std::nullopt},
      {"values given", {.parentId = "q", .imagePath = "new.png", .description = "more"},
       "q", "new.png", "more"},
      {"optionals passed on",
       {.imagePath = std::optional<std::string>("x.png"), .description = std::optional<std::string>()},
       "p", "x.png", std::nullopt},
  };
  // Not const, because the changes are moved out of the case.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MindMapNode copy = node.copyWith(std::move(c.changes));
    EXPECT_EQ(copy.parentId(), c.parentId);
    EXPECT_EQ(copy.imagePath(), c.imagePath);
    EXPECT_EQ(copy.description(), c.description);
  }
}

// The order is fractional, so it has to be stored as a real. createdAt has no zone and must come
// back without one.
const char* const kFullBrainstorm = R"({"id":"b1","name":"Plan","description":"why",
  "colorIndex":2,"createdAt":"2024-05-01T10:00:00.000","folderId":"f1","order":1.5,
  "spaceId":"s1"})";

TEST_F(CanvasRecordsTest, BrainstormJson) {
  const Json full = Json::parse(kFullBrainstorm);
  EXPECT_EQ(brainstormToJson(brainstormFromJson(full)).dump(), full.dump());

  // "order": 3 stays a real; the default fields read as none; createdAt keeps local time.
  const Brainstorm minimal =
      brainstormFromJson(Json::parse(R"({"id":"b","name":"N","createdAt":"2024-05-01T10:00:00Z","order":3})"));
  EXPECT_EQ(brainstormToJson(minimal).dump(),
            Json::parse(R"({"id":"b","name":"N","description":null,"colorIndex":0,
              "createdAt":"2024-05-01T10:00:00.000Z","folderId":null,"order":3.0,"spaceId":null})")
                .dump());
  // A time without a zone gains no Z, whereas the minimal record above, given with a Z, keeps it.
  EXPECT_EQ(brainstormFromJson(full).createdAt().toIsoString(), "2024-05-01T10:00:00.000");

  // A number for createdAt is refused for its type, while "May 1st" has the right type and fails
  // with Kind::format. A text is not converted for order, even if it holds a number.
  expectRefusals(brainstormFromJson, full,
                 {
                     {"/id", std::nullopt, "id"},
                     {"/name", nullptr, "name"},
                     {"/createdAt", std::nullopt, "createdAt"},
                     {"/createdAt", 1714557600000, "createdAt"},
                     {"/createdAt", "May 1st", "createdAt", Kind::format},
                     {"/order", "1", "order"},
                     {"/colorIndex", 2.5, "colorIndex"},
                     {"/folderId", false, "folderId"},
                 });
}

TEST_F(CanvasRecordsTest, BrainstormCopy) {
  const Brainstorm brainstorm = brainstormFromJson(Json::parse(kFullBrainstorm));
  // The order is given as the integer 2 and written as 2.0; the description, the colour and the
  // creation time are left out and must stay.
  const Brainstorm moved = brainstorm.copyWith({.name = "New", .order = 2, .spaceId = "s2", .folderId = "f2"});
  EXPECT_EQ(brainstormToJson(moved).dump(),
            Json::parse(R"({"id":"b1","name":"New","description":"why","colorIndex":2,
              "createdAt":"2024-05-01T10:00:00.000","folderId":"f2","order":2.0,"spaceId":"s2"})")
                .dump());
  // None for spaceId keeps "s1", but none for folderId takes the brainstorm out of its folder.
  // Leaving folderId out keeps "f1", so there the two ways of giving nothing must stay distinct.
  EXPECT_EQ(brainstorm.copyWith({.spaceId = std::nullopt}).spaceId(), "s1");
  EXPECT_EQ(brainstorm.copyWith({}).folderId(), "f1");
  EXPECT_EQ(brainstorm.copyWith({.folderId = std::nullopt}).folderId(), std::nullopt);
}

// createdAt carries microseconds, so the round trip shows that the 123 at the end is neither
// rounded nor dropped. The area differs from the default, which is "brainstorm".
const char* const kFullFolder = R"({"id":"f1","name":"Work","colorIndex":5,
  "createdAt":"2024-05-01T10:00:00.000123Z","parentFolderId":"f0","spaceId":"s1","area":"board"})";

TEST_F(CanvasRecordsTest, FolderJson) {
  const Json full = Json::parse(kFullFolder);
  EXPECT_EQ(folderToJson(folderFromJson(full)).dump(), full.dump());

  struct Case {
    // Held as Json because the inputs mix integers, reals and null.
    Json colorIndex;
    std::int64_t read;
  };
  // Folders accept reals for colorIndex and cut them toward zero: 2.9 gives 2, and -2.9 gives -2,
  // where rounding down would give -3. Null reads as 0.
  const Case colors[] = {{2.9, 2}, {-2.9, -2}, {7, 7}, {1e3, 1000}, {nullptr, 0}};
  for (const Case& c : colors) {
    Json json = full;
    json["colorIndex"] = c.colorIndex;
    EXPECT_EQ(folderFromJson(json).colorIndex(), c.read) << c.colorIndex.dump();
  }

  Json withoutArea = full;
  withoutArea.erase("area");
  EXPECT_EQ(folderFromJson(withoutArea).area(), "brainstorm");
  // Puts the key back as null, which must give the same default as the missing key.
  withoutArea["area"] = nullptr;
  EXPECT_EQ(folderFromJson(withoutArea).area(), "brainstorm");

  // Reals are accepted for colorIndex, but 1e19 is beyond the signed 64-bit range, which ends near
  // 9.22e18, so it is refused and not cut. A digit given as text is refused as well.
  expectRefusals(folderFromJson, full,
                 {
                     {"/id", std::nullopt, "id"},
                     {"/name", std::nullopt, "name"},
                     {"/createdAt", nullptr, "createdAt"},
                     {"/colorIndex", "5", "colorIndex"},
                     {"/colorIndex", 1e19, "colorIndex"},
                     {"/area", 1, "area"},
                     {"/parentFolderId", 0, "parentFolderId"},
                 });
}

TEST_F(CanvasRecordsTest, FolderCopyChangesOnlyTheSpace) {
  const Folder folder = folderFromJson(Json::parse(kFullFolder));
  Json expected = Json::parse(kFullFolder);
  // Assigning to an existing key keeps its position, so the expected dump differs from the sample
  // in this one value, and a copy that altered another field would fail.
  expected["spaceId"] = "s2";
  EXPECT_EQ(folderToJson(folder.copyWith({.spaceId = "s2"})).dump(), expected.dump());
  // None does not take a folder out of its space, the same rule as for boards and brainstorms.
  EXPECT_EQ(folder.copyWith({.spaceId = std::nullopt}).spaceId(), "s1");
}

}  // namespace
}  // namespace velmora
