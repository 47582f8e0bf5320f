/*
 * Converts record types to and from numbered binary fields so that the store can keep them. A
 * Layout specialization holds the type number and field list of one record; StoredRecordAdapter
 * wraps it, sending writes through a FieldWriter and reads through StoredFields. The two lists in
 * a layout must agree on every number, since nothing else ties a number to a member.
 * registerAdapters hands one adapter per type to the shared registry once, while
 * registerAdaptersWith fills whichever registry it is given.
 */
#include "app/data/adapters/record_adapters.h"

#include <memory>

#include "app/data/adapters/stored_fields.h"
#include "app/data/adapters/stored_record.h"
#include "app/data/records/app_settings.h"
#include "app/data/records/board.h"
#include "app/data/records/board_column.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/checklist.h"
#include "app/data/records/checklist_item.h"
#include "app/data/records/comment.h"
#include "app/data/records/daily_stats.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/space.h"
#include "app/data/records/space_member.h"
#include "app/data/records/task.h"
#include "app/data/store/cask.h"
#include "app/data/store/type_adapter.h"

namespace velmora {
namespace {

// The stored form of one record type: its typeId, its field count, and its fields by number.
// Each write gives every field in ascending number; each read says per field whether it is
// required, optional (none when absent or null) or has a stored default.
template <class T>
struct Layout;

template <>
struct Layout<Event> {
  // Zero is a real type number here, not a sign for none. The layouts in this file all have
  // different numbers, and a new one needs a number that is still free. fieldCount is one more
  // than the last field number, here 16 + 1 = 17.
  static constexpr int typeId = 0, fieldCount = 17;
  static void write(FieldWriter& out, const Event& event) {
    const Event::Fields& f = event.fields();
    // A new field would take number 17 and raise fieldCount to 18. Its read would have to be
    // optional or carry a default, because events stored earlier have no field 17.
    out.field(0, f.id).field(1, f.title).field(2, f.description).field(3, f.startDate)
        .field(4, f.endDate).field(5, f.startTime).field(6, f.endTime).field(7, f.category)
        .field(8, f.colorIndex).field(9, f.reminder).field(10, f.isAllDay).field(11, f.recurrence)
        .field(12, f.isPinned).field(13, f.pinnedWeekday).field(14, f.tags).field(15, f.sortOrder)
        .field(16, f.spaceId);
  }
  // The dates are required, while startTime and endTime are separate optional texts, so an event
  // can be read without a time of day but not without its dates. An event stored without field 15
  // gets 0.0 as its sortOrder.
  static Event read(const StoredFields& in) {
    return Event({.id = in.text(0, "id"),
                  .title = in.text(1, "title"),
                  .description = in.optionalText(2, "description"),
                  .startDate = in.dateTime(3, "startDate"),
                  .endDate = in.dateTime(4, "endDate"),
                  .startTime = in.optionalText(5, "startTime"),
                  .endTime = in.optionalText(6, "endTime"),
                  .category = in.text(7, "category"),
                  .colorIndex = in.integer(8, "colorIndex"),
                  .reminder = in.optionalText(9, "reminder"),
                  .isAllDay = in.flag(10, "isAllDay"),
                  .recurrence = in.optionalText(11, "recurrence"),
                  .isPinned = in.flag(12, "isPinned"),
                  .pinnedWeekday = in.optionalInteger(13, "pinnedWeekday"),
                  .tags = in.textList(14, "tags"),
                  .sortOrder = in.realOr(15, "sortOrder", 0.0),
                  .spaceId = in.optionalText(16, "spaceId")});
  }
};

// Subtasks, comments and checklists are stored inside the task as whole records, not as ids, so
// rewriting a task rewrites them too.
template <>
struct Layout<Task> {
  static constexpr int typeId = 1, fieldCount = 15;
  static void write(FieldWriter& out, const Task& task) {
    const Task::Fields& f = task.fields();
    out.field(0, f.id).field(1, f.title).field(2, f.description).field(3, f.boardId)
        .field(4, f.columnId).field(5, f.priority).field(6, f.deadline).field(7, f.createdAt)
        .field(8, f.completedAt).field(9, f.tags).field(10, f.subtasks).field(11, f.order)
        .field(12, f.comments).field(13, f.checklists).field(14, f.previousColumnId);
  }
  // Subtasks must be present, but comments and checklists fall back to empty lists. A task stored
  // with only fields 0 to 11 therefore still reads, with no comments, no checklists and no
  // previousColumnId.
  static Task read(const StoredFields& in) {
    return Task({.id = in.text(0, "id"),
                 .title = in.text(1, "title"),
                 .description = in.optionalText(2, "description"),
                 .boardId = in.text(3, "boardId"),
                 .columnId = in.text(4, "columnId"),
                 .priority = in.text(5, "priority"),
                 .deadline = in.optionalDateTime(6, "deadline"),
                 .createdAt = in.dateTime(7, "createdAt"),
                 .completedAt = in.optionalDateTime(8, "completedAt"),
                 .tags = in.textList(9, "tags"),
                 .subtasks = in.recordList<ChecklistItem>(10, "subtasks"),
                 .order = in.integer(11, "order"),
                 .comments = in.recordListOrEmpty<Comment>(12, "comments"),
                 .checklists = in.recordListOrEmpty<Checklist>(13, "checklists"),
                 .previousColumnId = in.optionalText(14, "previousColumnId")});
  }
};

// The columns are stored inside the board as BoardColumn records, while tasks point to their board
// and column by id and are not part of this layout.
template <>
struct Layout<Board> {
  static constexpr int typeId = 2, fieldCount = 10;
  static void write(FieldWriter& out, const Board& board) {
    const Board::Fields& f = board.fields();
    out.field(0, f.id).field(1, f.name).field(2, f.description).field(3, f.colorIndex)
        .field(4, f.columns).field(5, f.createdAt).field(6, f.doneColumnId).field(7, f.spaceId)
        .field(8, f.isFavorite).field(9, f.folderId);
  }
  // Everything after createdAt may be absent. A board stored with only fields 0 to 5 reads as no
  // favorite, with no done column, space or folder.
  static Board read(const StoredFields& in) {
    return Board({.id = in.text(0, "id"),
                  .name = in.text(1, "name"),
                  .description = in.optionalText(2, "description"),
                  .colorIndex = in.integer(3, "colorIndex"),
                  .columns = in.recordList<BoardColumn>(4, "columns"),
                  .createdAt = in.dateTime(5, "createdAt"),
                  .doneColumnId = in.optionalText(6, "doneColumnId"),
                  .spaceId = in.optionalText(7, "spaceId"),
                  .isFavorite = in.flagOr(8, "isFavorite", false),
                  .folderId = in.optionalText(9, "folderId")});
  }
};

// Many members here share one kind, such as the reals x, y, width and height. Swapping two of
// their numbers in only one of the two lists would still read without a type mismatch, yet put
// each value in the wrong member.
template <>
struct Layout<MindMapNode> {
  static constexpr int typeId = 3, fieldCount = 23;
  static void write(FieldWriter& out, const MindMapNode& node) {
    const MindMapNode::Fields& f = node.fields();
    // connectedTo (12) and connections (18) are two separate text lists, each with its own number,
    // and both are written even when empty.
    out.field(0, f.id).field(1, f.label).field(2, f.colorIndex).field(3, f.size)
        .field(4, f.parentId).field(5, f.x).field(6, f.y).field(7, f.mindmapId).field(8, f.shape)
        .field(9, f.imagePath).field(10, f.width).field(11, f.height).field(12, f.connectedTo)
        .field(13, f.description).field(14, f.cornerRadius).field(15, f.strokeColorIndex)
        .field(16, f.strokeWidth).field(17, f.fontSize).field(18, f.connections)
        .field(19, f.rotation).field(20, f.opacity).field(21, f.fillColorIndex)
        .field(22, f.penPoints);
  }
  // Of the two later color indexes only fillColorIndex has a default: a node stored without field
  // 21 gets -1, while strokeColorIndex in field 15 is required.
  static MindMapNode read(const StoredFields& in) {
    return MindMapNode({.id = in.text(0, "id"),
                        .label = in.text(1, "label"),
                        .colorIndex = in.integer(2, "colorIndex"),
                        .size = in.text(3, "size"),
                        .parentId = in.optionalText(4, "parentId"),
                        .x = in.real(5, "x"),
                        .y = in.real(6, "y"),
                        .mindmapId = in.text(7, "mindmapId"),
                        .shape = in.text(8, "shape"),
                        .imagePath = in.optionalText(9, "imagePath"),
                        .width = in.real(10, "width"),
                        .height = in.real(11, "height"),
                        .connectedTo = in.textList(12, "connectedTo"),
                        .description = in.optionalText(13, "description"),
                        .cornerRadius = in.real(14, "cornerRadius"),
                        .strokeColorIndex = in.integer(15, "strokeColorIndex"),
                        .strokeWidth = in.real(16, "strokeWidth"),
                        .fontSize = in.real(17, "fontSize"),
                        .connections = in.textList(18, "connections"),
                        .rotation = in.real(19, "rotation"),
                        .opacity = in.real(20, "opacity"),
                        .fillColorIndex = in.integerOr(21, "fillColorIndex", -1),
                        .penPoints = in.optionalText(22, "penPoints")});
  }
};

// No field is optional or has a default, so a day on which nothing happened is stored with
// explicit zeros and a map, not by leaving fields out.
template <>
struct Layout<DailyStats> {
  static constexpr int typeId = 4, fieldCount = 6;
  static void write(FieldWriter& out, const DailyStats& stats) {
    const DailyStats::Fields& f = stats.fields();
    out.field(0, f.id).field(1, f.date).field(2, f.tasksCompleted).field(3, f.focusMinutes)
        .field(4, f.eventsAttended).field(5, f.categoryBreakdown);
  }
  static DailyStats read(const StoredFields& in) {
    return DailyStats({.id = in.text(0, "id"),
                       .date = in.dateTime(1, "date"),
                       .tasksCompleted = in.integer(2, "tasksCompleted"),
                       .focusMinutes = in.integer(3, "focusMinutes"),
                       .eventsAttended = in.integer(4, "eventsAttended"),
                       .categoryBreakdown = in.integerMap(5, "categoryBreakdown")});
  }
};

// This form is nested in two places, the subtasks of a task and the items of a checklist, so a
// change to it affects both.
template <>
struct Layout<ChecklistItem> {
  static constexpr int typeId = 5, fieldCount = 3;
  static void write(FieldWriter& out, const ChecklistItem& item) {
    const ChecklistItem::Fields& f = item.fields();
    out.field(0, f.id).field(1, f.title).field(2, f.isCompleted);
  }
  static ChecklistItem read(const StoredFields& in) {
    return ChecklistItem({.id = in.text(0, "id"),
                          .title = in.text(1, "title"),
                          .isCompleted = in.flag(2, "isCompleted")});
  }
};

// The colorValue of a column has number 4, whereas that of a label has number 3; numbers have a
// meaning only within their own layout.
template <>
struct Layout<BoardColumn> {
  static constexpr int typeId = 6, fieldCount = 5;
  static void write(FieldWriter& out, const BoardColumn& column) {
    const BoardColumn::Fields& f = column.fields();
    out.field(0, f.id).field(1, f.name).field(2, f.order).field(3, f.colorIndex)
        .field(4, f.colorValue);
  }
  // A column stored with just fields 0 to 3 reads with -1 as its colorValue. As columns live
  // inside boards, such a column can turn up in a board that is otherwise complete.
  static BoardColumn read(const StoredFields& in) {
    return BoardColumn({.id = in.text(0, "id"),
                        .name = in.text(1, "name"),
                        .order = in.integer(2, "order"),
                        .colorIndex = in.integer(3, "colorIndex"),
                        .colorValue = in.integerOr(4, "colorValue", -1)});
  }
};

// The order is a real number here, unlike the integer order of tasks and columns, so a value such
// as 1.5 between neighbors 1 and 2 is kept as it is.
template <>
struct Layout<Brainstorm> {
  static constexpr int typeId = 7, fieldCount = 8;
  static void write(FieldWriter& out, const Brainstorm& brainstorm) {
    const Brainstorm::Fields& f = brainstorm.fields();
    out.field(0, f.id).field(1, f.name).field(2, f.description).field(3, f.colorIndex)
        .field(4, f.createdAt).field(5, f.folderId).field(6, f.order).field(7, f.spaceId);
  }
  // Fields are looked up by number, so an absent folderId (5) does not shift the required order
  // (6) that follows it.
  static Brainstorm read(const StoredFields& in) {
    return Brainstorm({.id = in.text(0, "id"),
                       .name = in.text(1, "name"),
                       .description = in.optionalText(2, "description"),
                       .colorIndex = in.integer(3, "colorIndex"),
                       .createdAt = in.dateTime(4, "createdAt"),
                       .folderId = in.optionalText(5, "folderId"),
                       .order = in.real(6, "order"),
                       .spaceId = in.optionalText(7, "spaceId")});
  }
};

// This is the one layout without an id: field 0 is the isDark flag, so code that treats field 0 of
// any record as its id would be wrong here.
template <>
struct Layout<AppSettings> {
  static constexpr int typeId = 8, fieldCount = 5;
  static void write(FieldWriter& out, const AppSettings& settings) {
    const AppSettings::Fields& f = settings.fields();
    out.field(0, f.isDark).field(1, f.accentColor).field(2, f.shortcutOverrides)
        .field(3, f.themeId).field(4, f.customColors);
  }
  // Settings stored with only fields 0 and 1 still read, with an empty map of shortcut overrides
  // and neither a theme id nor custom colors.
  static AppSettings read(const StoredFields& in) {
    return AppSettings({.isDark = in.flag(0, "isDark"),
                        .accentColor = in.integer(1, "accentColor"),
                        .shortcutOverrides = in.textMapOrEmpty(2, "shortcutOverrides"),
                        .themeId = in.optionalText(3, "themeId"),
                        .customColors = in.optionalText(4, "customColors")});
  }
};

// A label can be stored without a board, since boardId is optional. The field is still written in
// that case, so the count of five holds for each label.
template <>
struct Layout<Label> {
  static constexpr int typeId = 9, fieldCount = 5;
  static void write(FieldWriter& out, const Label& label) {
    const Label::Fields& f = label.fields();
    out.field(0, f.id).field(1, f.name).field(2, f.colorIndex).field(3, f.colorValue)
        .field(4, f.boardId);
  }
  // A label without field 3 gets -1 as its colorValue, the same default that columns use.
  static Label read(const StoredFields& in) {
    return Label({.id = in.text(0, "id"),
                  .name = in.text(1, "name"),
                  .colorIndex = in.integer(2, "colorIndex"),
                  .colorValue = in.integerOr(3, "colorValue", -1),
                  .boardId = in.optionalText(4, "boardId")});
  }
};

// All three fields are required. An event keeps its category as plain text in its own field 7, not
// as this record, so a change to this layout leaves the stored form of events alone.
template <>
struct Layout<Category> {
  static constexpr int typeId = 10, fieldCount = 3;
  static void write(FieldWriter& out, const Category& category) {
    const Category::Fields& f = category.fields();
    out.field(0, f.id).field(1, f.name).field(2, f.colorIndex);
  }
  static Category read(const StoredFields& in) {
    return Category({.id = in.text(0, "id"),
                     .name = in.text(1, "name"),
                     .colorIndex = in.integer(2, "colorIndex")});
  }
};

// Comments are stored inside their task, under its field 12, so a change to these numbers reaches
// every stored task that has comments.
template <>
struct Layout<Comment> {
  static constexpr int typeId = 11, fieldCount = 6;
  static void write(FieldWriter& out, const Comment& comment) {
    const Comment::Fields& f = comment.fields();
    out.field(0, f.id).field(1, f.text).field(2, f.createdAt).field(3, f.authorId)
        .field(4, f.authorName).field(5, f.mentions);
  }
  // A comment holding only fields 0 to 2 still reads, without author id or name and with an empty
  // list of mentions.
  static Comment read(const StoredFields& in) {
    return Comment({.id = in.text(0, "id"),
                    .text = in.text(1, "text"),
                    .createdAt = in.dateTime(2, "createdAt"),
                    .authorId = in.optionalText(3, "authorId"),
                    .authorName = in.optionalText(4, "authorName"),
                    .mentions = in.textListOrEmpty(5, "mentions")});
  }
};

// This is the middle of a nesting three levels deep: a task holds checklists and each of those
// holds ChecklistItem records.
template <>
struct Layout<Checklist> {
  static constexpr int typeId = 12, fieldCount = 3;
  static void write(FieldWriter& out, const Checklist& checklist) {
    const Checklist::Fields& f = checklist.fields();
    out.field(0, f.id).field(1, f.title).field(2, f.items);
  }
  // The items must be present. A checklist without items is stored with an empty list, whereas a
  // task may lack its list of checklists altogether.
  static Checklist read(const StoredFields& in) {
    return Checklist({.id = in.text(0, "id"),
                      .title = in.text(1, "title"),
                      .items = in.recordList<ChecklistItem>(2, "items")});
  }
};

// The type numbers run from 0 to 12 and continue at 20, so they need not be contiguous, and a
// position in a list must not be used in place of one.
template <>
struct Layout<Folder> {
  static constexpr int typeId = 20, fieldCount = 7;
  static void write(FieldWriter& out, const Folder& folder) {
    const Folder::Fields& f = folder.fields();
    out.field(0, f.id).field(1, f.name).field(2, f.colorIndex).field(3, f.createdAt)
        .field(4, f.parentFolderId).field(5, f.spaceId).field(6, f.area);
  }
  // A folder stored without field 6 reads as one of the "brainstorm" area. Changing that default
  // would move all such folders to another area.
  static Folder read(const StoredFields& in) {
    return Folder({.id = in.text(0, "id"),
                   .name = in.text(1, "name"),
                   .colorIndex = in.integer(2, "colorIndex"),
                   .createdAt = in.dateTime(3, "createdAt"),
                   .parentFolderId = in.optionalText(4, "parentFolderId"),
                   .spaceId = in.optionalText(5, "spaceId"),
                   .area = in.textOr(6, "area", "brainstorm")});
  }
};

// Members are stored inside the space as full SpaceMember records, so a change to one member means
// writing the whole space again.
template <>
struct Layout<Space> {
  static constexpr int typeId = 21, fieldCount = 9;
  static void write(FieldWriter& out, const Space& space) {
    const Space::Fields& f = space.fields();
    out.field(0, f.id).field(1, f.name).field(2, f.isPersonal).field(3, f.colorIndex)
        .field(4, f.createdAt).field(5, f.members).field(6, f.remoteId).field(7, f.inviteCode)
        .field(8, f.myRole);
  }
  // A space without field 8 gives its user the role "editor", and one without field 5 has no
  // members. Both remoteId and inviteCode stay none when absent.
  static Space read(const StoredFields& in) {
    return Space({.id = in.text(0, "id"),
                  .name = in.text(1, "name"),
                  .isPersonal = in.flag(2, "isPersonal"),
                  .colorIndex = in.integer(3, "colorIndex"),
                  .createdAt = in.dateTime(4, "createdAt"),
                  .members = in.recordListOrEmpty<SpaceMember>(5, "members"),
                  .remoteId = in.optionalText(6, "remoteId"),
                  .inviteCode = in.optionalText(7, "inviteCode"),
                  .myRole = in.textOr(8, "myRole", "editor")});
  }
};

// Used inside a space, in its field 5, and registered as a type of its own as well.
template <>
struct Layout<SpaceMember> {
  static constexpr int typeId = 22, fieldCount = 6;
  static void write(FieldWriter& out, const SpaceMember& member) {
    const SpaceMember::Fields& f = member.fields();
    out.field(0, f.id).field(1, f.name).field(2, f.email).field(3, f.role).field(4, f.pending)
        .field(5, f.avatar);
  }
  // The role of a member is required, unlike myRole of a space, which has a default. A member
  // stored without field 4 counts as not pending.
  static SpaceMember read(const StoredFields& in) {
    return SpaceMember({.id = in.text(0, "id"),
                        .name = in.text(1, "name"),
                        .email = in.text(2, "email"),
                        .role = in.text(3, "role"),
                        .pending = in.flagOr(4, "pending", false),
                        .avatar = in.optionalText(5, "avatar")});
  }
};

// One adapter per record type; the adapter holds no state beyond its typeId, so any two
// instances of one adapter type are interchangeable.
template <class T>
class StoredRecordAdapter final : public store::RecordAdapter<StoredRecord<T>> {
 public:
  int typeId() const override { return Layout<T>::typeId; }

  void writeRecord(store::ByteWriter& writer, const StoredRecord<T>& stored) const override {
    // The field count is given before the first field and finish comes after the last, so a layout
    // has to write exactly as many fields as its fieldCount says.
    FieldWriter out(writer, Layout<T>::fieldCount);
    Layout<T>::write(out, stored.record());
    out.finish();
  }

  std::shared_ptr<const StoredRecord<T>> readRecord(store::ByteReader& reader) const override {
    // The fields are taken from the reader first and only then picked by number in
    // Layout<T>::read. The type name is passed along with the expected count.
    const StoredFields in(reader, store::typeName(typeid(T)), Layout<T>::fieldCount);
    // The record is shared as const, so holders of the pointer cannot change it through that
    // pointer.
    return std::make_shared<const StoredRecord<T>>(Layout<T>::read(in));
  }
};

template <class T>
void add(store::TypeRegistry& registry) {
  // Both arguments come from the same T, so an adapter cannot be registered under the stored type
  // of another record.
  registry.registerAdapter(std::make_shared<const StoredRecordAdapter<T>>(), storedType<T>());
}

}  // namespace

// The types that occur inside others are registered too: ChecklistItem, Comment and Checklist for
// tasks, BoardColumn for boards and SpaceMember for spaces. A new layout has no effect until it
// gets a line here. There is no guard against a second call with the same registry; that is left
// to the caller.
void registerAdaptersWith(store::TypeRegistry& registry) {
  add<Event>(registry);
  add<Task>(registry);
  add<ChecklistItem>(registry);
  add<Comment>(registry);
  add<Checklist>(registry);
  add<Board>(registry);
  add<BoardColumn>(registry);
  add<MindMapNode>(registry);
  add<Brainstorm>(registry);
  add<Folder>(registry);
  add<DailyStats>(registry);
  add<AppSettings>(registry);
  add<Label>(registry);
  add<Category>(registry);
  add<Space>(registry);
  add<SpaceMember>(registry);
}

void registerAdapters() {
  // Set before registering and never cleared: the registry keeps the adapters for the life
  // of the process. Everything runs on the UI thread, so the flag needs no lock.
  static bool registered = false;
  // Later calls end here, so several starting points may call this without registering an adapter
  // twice in the shared cask.
  if (registered) return;
  registered = true;
  registerAdaptersWith(store::Cask::instance());
}

}  // namespace velmora
