/*
 * Builds the fixed sample records the adapter tests share and gives those tests the means to
 * write, read and alter their stored bytes. A sample's record goes through encode to a byte vector
 * and back through decode, or payloadOf splits it into numbered fields that a test edits and the
 * second encode joins again. For whole files, boxFileBytes wraps such bytes in checksummed frames
 * and openHandMadeBox puts them on disk before the store opens them. The samples are built once
 * and shared by reference, so what a test edits is a payload and not the sample. The registry
 * passed in needs the record adapters registered before a record can be encoded.
 */
#include "tests/data/adapters/adapter_test_support.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/data/records/app_settings.h"
#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/daily_stats.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/space.h"
#include "app/data/records/task.h"
#include "app/data/store/byte_reader.h"
#include "app/data/store/byte_writer.h"
#include "app/data/store/crc32.h"

namespace velmora::testing {

// The millisecond parts 123, 456 and 789 are non-zero and differ, so a time cut to whole seconds
// or put in another's field shows. The second argument is the UTC mark, false for the middle one
// so that both kinds pass through storage.
const DateTime kSampleUtc = DateTime::fromMillisecondsSinceEpoch(1714557600123, true);
const DateTime kSampleLocal = DateTime::fromMillisecondsSinceEpoch(1714561200456, false);
const DateTime kSampleLater = DateTime::fromMillisecondsSinceEpoch(1717236000789, true);

namespace {

const DateTime& kUtc = kSampleUtc;
const DateTime& kLocal = kSampleLocal;
const DateTime& kLater = kSampleLater;

// T is deduced from the function pointer, so asJson(&taskToJson) reads a Task. A value that holds
// no T gives a text such as "no ..." instead of a null dereference, and the comparison then fails
// with something readable. The ordered JSON keeps insertion order, which lets a reordered map
// change the text.
template <class T>
std::function<std::string(const store::Value&)> asJson(nlohmann::ordered_json (*toJson)(const T&)) {
  return [toJson](const store::Value& value) {
    const std::shared_ptr<const T> record = storedRecord<T>(value);
    return record ? toJson(*record).dump() : "no " + store::typeName(typeid(T));
  };
}

// Takes the record by value and moves it into the stored value, so a temporary made in the table
// isn't copied here. The two numbers are the type id and then the field count; both are ints, so
// swapping them would compile.
template <class T>
SampleRecord sampleOf(std::string kind, T record, int typeId, int fieldCount,
                      std::function<std::string(const store::Value&)> content) {
  return {std::move(kind), storedValue(std::move(record)), typeId, fieldCount, std::move(content)};
}

// The two items differ in each field. The Task sample lists them done first and the Checklist
// sample open first, so a list that gets sorted on the way would differ in one of the two.
ChecklistItem doneItem() { return ChecklistItem({.id = "i1", .title = "Buy", .isCompleted = true}); }
ChecklistItem openItem() { return ChecklistItem({.id = "i2", .title = "Pay", .isCompleted = false}); }
BoardColumn firstColumn() {
  // 0xFF112233 is 4279312947, above the signed 32-bit limit of 2147483647, so a color value
  // narrowed to that width would come back changed.
  return BoardColumn({.id = "c1", .name = "To do", .order = 0, .colorIndex = 1, .colorValue = 0xFF112233});
}
BoardColumn doneColumn() {
  return BoardColumn({.id = "c2", .name = "Done", .order = 1, .colorIndex = 2, .colorValue = 7});
}
Comment comment() {
  return Comment({.id = "k1", .text = "hi @ann", .createdAt = kLater, .authorId = "u1",
                  .authorName = "Ben", .mentions = {"u2"}});
}
Checklist checklist() { return Checklist({.id = "l1", .title = "Steps", .items = {openItem(), doneItem()}}); }
SpaceMember member() {
  return SpaceMember({.id = "u2", .name = "Ann", .email = "ann@example.org", .role = "viewer",
                      .pending = true, .avatar = "a1b2"});
}

// The invite code and the role are appended after the JSON text, so losing one of them in storage
// changes the result. For the sample the text ends with " inviteCode=inv myRole=viewer". An absent
// code reads "none", the same as a code with that very text, so a sample shouldn't use it.
std::string spaceContent(const store::Value& value) {
  const std::shared_ptr<const Space> space = storedRecord<Space>(value);
  if (!space) return "no Space";
  return spaceToJson(*space).dump() + " inviteCode=" + space->inviteCode().value_or("none") +
         " myRole=" + space->myRole();
}

// Builds the JSON field by field from the getters; a new setting has to be added here as well, or
// its loss would go unseen.
std::string settingsContent(const store::Value& value) {
  const std::shared_ptr<const AppSettings> settings = storedRecord<AppSettings>(value);
  if (!settings) return "no AppSettings";
  // Starting from an object makes an empty map print as {} and not as null. Keys stay in the order
  // they are inserted, so "tasks.undo" comes before "home.redo" unless the map was sorted on the
  // way.
  nlohmann::ordered_json overrides = nlohmann::ordered_json::object();
  for (const auto& [id, binding] : settings->shortcutOverrides()) overrides[id] = binding;
  nlohmann::ordered_json json = {{"isDark", settings->isDark()},
                                 {"accentColor", settings->accentColor()},
                                 {"shortcutOverrides", std::move(overrides)},
                                 {"themeId", settings->themeId().value_or("none")},
                                 {"customColors", settings->customColors().value_or("none")}};
  return json.dump();
}

}  // namespace

const std::vector<SampleRecord>& sampleRecords() {
  // Built on the first call and kept until the program ends, so references to its elements stay
  // valid. Building it late also means the date-time constants above are ready as long as the
  // first call comes from a running test. Each row ends with type id, field count and content
  // function: Event has id 0 and 17 fields. A new stored field needs its value here, a higher
  // count, and an entry in the expected fields of the stored form test.
  static const std::vector<SampleRecord> samples = {
      sampleOf("Event",
               Event({.id = "e1", .title = "Standup", .description = "daily", .startDate = kUtc,
                      .endDate = kLocal, .startTime = "10:00", .endTime = "10:15",
                      .category = "work", .colorIndex = 5, .reminder = "15m", .isAllDay = true,
                      .recurrence = "weekly", .isPinned = true, .pinnedWeekday = 3,
                      .tags = {"a", "b"}, .sortOrder = 3.5, .spaceId = "s1"}),
               0, 17, asJson(&eventToJson)),
      sampleOf("Task",
               Task({.id = "t1", .title = "Write", .description = "draft", .boardId = "b1",
                     .columnId = "c2", .priority = "high", .deadline = kLater, .createdAt = kLocal,
                     .completedAt = kUtc, .tags = {"l1", "l2"}, .subtasks = {doneItem(), openItem()},
                     .order = 7, .comments = {comment()}, .checklists = {checklist()},
                     .previousColumnId = "c1"}),
               1, 15, asJson(&taskToJson)),
      sampleOf("Board",
               Board({.id = "b1", .name = "Sprint", .description = "two weeks", .colorIndex = 3,
                      .columns = {firstColumn(), doneColumn()}, .createdAt = kUtc,
                      .doneColumnId = "c2", .spaceId = "s1", .isFavorite = true, .folderId = "f1"}),
               2, 10, asJson(&boardToJson)),
      sampleOf("MindMapNode",
               MindMapNode({.id = "n1", .label = "Idea", .colorIndex = 4, .size = "kurve",
                            .parentId = "n0", .x = 10.5, .y = -20.25, .mindmapId = "m1",
                            .shape = "pen", .imagePath = "bild:ab.png", .width = 150.0,
                            .height = 70.0, .connectedTo = {"n2"}, .description = "note",
                            .cornerRadius = 8.0, .strokeColorIndex = 2, .strokeWidth = 3.5,
                            .fontSize = 14.0, .connections = {"n2:right:left:3"},
                            .rotation = 0.5, .opacity = 0.8, .fillColorIndex = 6,
                            .penPoints = "0.1,0.2;0.3,0.4"}),
               3, 23, asJson(&nodeToJson)),
      sampleOf("DailyStats",
               DailyStats({.id = "d1", .date = kLocal, .tasksCompleted = 3, .focusMinutes = 25,
                           .eventsAttended = 2, .categoryBreakdown = {{"work", 2}, {"home", 1}}}),
               4, 6, asJson(&dailyStatsToJson)),
      sampleOf("ChecklistItem", doneItem(), 5, 3, asJson(&checklistItemToJson)),
      sampleOf("BoardColumn", firstColumn(), 6, 5, asJson(&columnToJson)),
      sampleOf("Brainstorm",
               Brainstorm({.id = "m1", .name = "Plans", .description = "ideas", .colorIndex = 2,
                           .createdAt = kUtc, .folderId = "f1", .order = 2.5, .spaceId = "s1"}),
               7, 8, asJson(&brainstormToJson)),
      sampleOf("AppSettings",
               AppSettings({.isDark = false, .accentColor = 0xFF00FF00,
                            .shortcutOverrides = {{"tasks.undo", "ctrl|458781|Z|0"},
                                                  {"home.redo", "ctrl|458781|Y|0"}},
                            .themeId = "eigenes", .customColors = "1,2,3"}),
               8, 5, &settingsContent),
      sampleOf("Label",
               Label({.id = "l1", .name = "Urgent", .colorIndex = 3, .colorValue = 0xFFFF0000,
                      .boardId = "b1"}),
               9, 5, asJson(&labelToJson)),
      sampleOf("Category", Category({.id = "work", .name = "Work", .colorIndex = 4}), 10, 3,
               asJson(&categoryToJson)),
      sampleOf("Comment", comment(), 11, 6, asJson(&commentToJson)),
      sampleOf("Checklist", checklist(), 12, 3, asJson(&checklistToJson)),
      sampleOf("Folder",
               Folder({.id = "f1", .name = "Boards", .colorIndex = 5, .createdAt = kLocal,
                       .parentFolderId = "f0", .spaceId = "s1", .area = "board"}),
               20, 7, asJson(&folderToJson)),
      sampleOf("Space",
               Space({.id = "s1", .name = "Team", .isPersonal = true, .colorIndex = 6,
                      .createdAt = kUtc, .members = {member()}, .remoteId = "r1",
                      .inviteCode = "inv", .myRole = "viewer"}),
               21, 9, &spaceContent),
      sampleOf("SpaceMember", member(), 22, 6, asJson(&spaceMemberToJson)),
  };
  return samples;
}

// An unknown kind throws, so a misspelt name stops the test instead of yielding a wrong record.
// The reference points into the shared table.
const SampleRecord& sample(const std::string& kind) {
  for (const SampleRecord& record : sampleRecords()) {
    if (record.kind == kind) return record;
  }
  throw std::invalid_argument("no sample " + kind);
}

// The registry lets the writer find the adapter for a record, and for the records nested in it.
Bytes encode(const store::TypeRegistry& registry, const store::Value& value) {
  store::ByteWriter writer(registry);
  writer.writeValue(value);
  const auto bytes = writer.toBytes();
  return {bytes.begin(), bytes.end()};
}

// Reads one typed value from the start; bytes that follow it are not looked at here.
store::Value decode(const store::TypeRegistry& registry, const Bytes& bytes) {
  store::ByteReader reader(bytes, registry);
  return reader.readValue();
}

// Removes each field with a listed number, repeats included, and keeps the order of the rest.
// Numbers that aren't present are ignored. The written field count shrinks too, because encode
// takes it from the list's size.
StoredPayload& StoredPayload::drop(std::initializer_list<int> numbers) {
  std::erase_if(fields, [&](const auto& field) { return std::ranges::count(numbers, field.first) > 0; });
  return *this;
}

// The fields stay in the list, so the written count is unchanged. That is the difference from
// drop, where the number is missing altogether.
StoredPayload& StoredPayload::setNull(std::initializer_list<int> numbers) {
  for (int number : numbers) set(number, store::Value());
  return *this;
}

// Changes each field with this number, so the value is copied and not moved: a repeated number
// needs it more than once. A number that isn't present adds nothing; append does that.
StoredPayload& StoredPayload::set(int number, store::Value value) {
  for (auto& field : fields) {
    if (field.first == number) field.second = value;
  }
  return *this;
}

// Adds at the end without looking for the number. On fields 0, 1, 2, append(1, v) gives 0, 1, 2, 1
// and a count of 4, which is how a repeated field is made.
StoredPayload& StoredPayload::append(int number, store::Value value) {
  fields.emplace_back(number, std::move(value));
  return *this;
}

// Encodes the record, then reads the header by hand instead of through its adapter: type byte,
// count, then a number and a typed value per field. Only a record has this layout, so other values
// must not be passed. Nested records come back whole, as values inside their field's list.
StoredPayload payloadOf(const store::TypeRegistry& registry, const store::Value& record) {
  const Bytes bytes = encode(registry, record);
  store::ByteReader reader(bytes, registry);
  StoredPayload payload;
  payload.typeByte = reader.readByte();
  const int count = reader.readByte();
  for (int i = 0; i < count; ++i) {
    const int number = reader.readByte();
    payload.fields.emplace_back(number, reader.readValue());
  }
  return payload;
}

// Mirrors payloadOf without using the record's own adapter, so it can write forms the adapter
// wouldn't, such as missing or repeated fields. Count and number take one byte each, which limits
// a payload to 255 fields numbered 0 to 255.
Bytes encode(const store::TypeRegistry& registry, const StoredPayload& payload) {
  store::ByteWriter writer(registry);
  writer.writeByte(payload.typeByte);
  writer.writeByte(static_cast<std::uint8_t>(payload.fields.size()));
  for (const auto& [number, value] : payload.fields) {
    writer.writeByte(static_cast<std::uint8_t>(number));
    writer.writeValue(value);
  }
  const auto bytes = writer.toBytes();
  return {bytes.begin(), bytes.end()};
}

Bytes boxFileBytes(const std::vector<std::pair<std::string, Bytes>>& entries) {
  Bytes file;
  const auto putUint32 = [&](std::uint32_t n) {
    // Low byte first: 37 is written as 25 00 00 00 in hex.
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<std::uint8_t>(n >> shift));
  };
  for (const auto& [key, value] : entries) {
    // Marks where this frame begins, so that its checksum leaves out the frames before it.
    const std::size_t start = file.size();
    // The length counts the whole frame: its own 4 bytes, 2 for key kind and key size, the key,
    // the value and the 4 checksum bytes. A key "a" with a 26-byte value gives 4 + 2 + 1 + 26 + 4
    // = 37.
    putUint32(static_cast<std::uint32_t>(4 + 2 + key.size() + value.size() + 4));
    file.push_back(1);  // a text key
    // The key's size has a single byte, so keys are limited to 255 bytes.
    file.push_back(static_cast<std::uint8_t>(key.size()));
    file.insert(file.end(), key.begin(), key.end());
    file.insert(file.end(), value.begin(), value.end());
    // The argument is computed before anything is appended, so the checksum covers the frame from
    // its length up to the value's last byte, but not itself.
    putUint32(store::crc32(std::span(file).subspan(start)));
  }
  return file;
}

// The offset is that of the value's type byte, just after the number. In a Category with id "a"
// and name "b", field 0 is at 3, field 1 at 10 and field 2 at 17. A repeated number gives its
// first place.
std::size_t fieldOffset(const store::TypeRegistry& registry, const Bytes& record, int number) {
  store::ByteReader reader(record, registry);
  reader.readByte();
  const int count = reader.readByte();
  for (int i = 0; i < count; ++i) {
    if (reader.readByte() == number) return reader.position();
    // Values differ in size, so reading one is the way to reach the next field's number.
    reader.readValue();
  }
  throw std::invalid_argument("no field " + std::to_string(number));
}

std::shared_ptr<store::Box> AdapterStoreTest::openHandMadeBox(
    const std::string& name, const std::vector<std::pair<std::string, Bytes>>& entries) {
  // The file has to exist before openBox runs, and the name must be one that isn't open yet.
  // Building the string from a range keeps zero bytes.
  const Bytes file = boxFileBytes(entries);
  writeFile(dataFolder.file(name + ".cask"), std::string(file.begin(), file.end()));
  return cask.openBox(name);
}

}  // namespace velmora::testing
