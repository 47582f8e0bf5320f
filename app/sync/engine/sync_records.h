/*
 * Gives generic code one static interface over eight record classes. visitSyncEntity turns a
 * runtime entity into a record type, and the visitor can then use that type's SyncRecordKind to
 * reach the box, read received JSON, place the record in a space and write its JSON form.
 * syncTextOf runs that form through compactJsonText, so two records count as equal when their
 * texts match byte for byte. The specializations hold no state: box() asks the accessor again on
 * each call.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "app/data/records/board.h"
#include "app/data/records/brainstorm.h"
#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/data/records/folder.h"
#include "app/data/records/label.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/sync/engine/sync_entity.h"

namespace velmora {

// What the engine needs of each synced record kind: its box, its JSON form as the snapshot
// keeps it, its reader, and how a received record is placed into the local space.
template <class T>
struct SyncRecordKind;

template <>
struct SyncRecordKind<Board> {
  static RecordBox<Board> box() { return boardsBox(); }
  static nlohmann::ordered_json json(const Board& board) { return boardToJson(board); }
  static Board read(const nlohmann::ordered_json& json) { return boardFromJson(json); }
  // The space id that came with the record is overwritten by the local one, because the server
  // knows the space by its remote id while the boxes file records under the local id. Brainstorms,
  // folders and events are placed the same way.
  static Board placed(const Board& board, const std::string& spaceId) { return board.copyWith({.spaceId = spaceId}); }
};

template <>
struct SyncRecordKind<Task> {
  static RecordBox<Task> box() { return tasksBox(); }
  static nlohmann::ordered_json json(const Task& task) { return taskToJson(task); }
  static Task read(const nlohmann::ordered_json& json) { return taskFromJson(json); }
  // The space id is ignored and the task kept as received; the parameter is there only so that
  // generic code can call placed alike for each kind.
  static Task placed(const Task& task, const std::string&) { return task; }
};

template <>
struct SyncRecordKind<Brainstorm> {
  static RecordBox<Brainstorm> box() { return brainstormsBox(); }
  static nlohmann::ordered_json json(const Brainstorm& brainstorm) { return brainstormToJson(brainstorm); }
  static Brainstorm read(const nlohmann::ordered_json& json) { return brainstormFromJson(json); }
  static Brainstorm placed(const Brainstorm& brainstorm, const std::string& spaceId) {
    return brainstorm.copyWith({.spaceId = spaceId});
  }
};

template <>
struct SyncRecordKind<Folder> {
  static RecordBox<Folder> box() { return foldersBox(); }
  static nlohmann::ordered_json json(const Folder& folder) { return folderToJson(folder); }
  static Folder read(const nlohmann::ordered_json& json) { return folderFromJson(json); }
  static Folder placed(const Folder& folder, const std::string& spaceId) { return folder.copyWith({.spaceId = spaceId}); }
};

template <>
struct SyncRecordKind<Event> {
  static RecordBox<Event> box() { return eventsBox(); }
  static nlohmann::ordered_json json(const Event& event) { return eventToJson(event); }
  static Event read(const nlohmann::ordered_json& json) { return eventFromJson(json); }
  static Event placed(const Event& event, const std::string& spaceId) { return event.copyWith({.spaceId = spaceId}); }
};

template <>
struct SyncRecordKind<MindMapNode> {
  static RecordBox<MindMapNode> box() { return nodesBox(); }
  static nlohmann::ordered_json json(const MindMapNode& node) { return nodeToJson(node); }
  static MindMapNode read(const nlohmann::ordered_json& json) { return nodeFromJson(json); }
  static MindMapNode placed(const MindMapNode& node, const std::string&) { return node; }
};

// Labels and categories are compared in a short form of their own, so a field that a later
// version adds to their JSON form does not make every one of them look changed.
template <>
struct SyncRecordKind<Label> {
  static RecordBox<Label> box() { return labelsBox(); }
  // Only the keys written here take part in a comparison: a label edit that touches none of them
  // is not found as a difference. The order of the keys counts too, since ordered_json keeps it in
  // the text.
  static nlohmann::ordered_json json(const Label& label);
  static Label read(const nlohmann::ordered_json& json) { return labelFromJson(json); }
  static Label placed(const Label& label, const std::string&) { return label; }
};

template <>
struct SyncRecordKind<Category> {
  static RecordBox<Category> box() { return categoriesBox(); }
  // A category "c1" named "Work" with colorIndex 3 becomes
  // {"id":"c1","name":"Work","colorIndex":3} as compact text.
  static nlohmann::ordered_json json(const Category& category);
  static Category read(const nlohmann::ordered_json& json) { return categoryFromJson(json); }
  // Categories are shared by every space, so there is no space to place one in.
  static Category placed(const Category& category, const std::string&) { return category; }
};

// A record's JSON form as one compact text.
std::string compactJsonText(const nlohmann::ordered_json& json);

// T must have a SyncRecordKind specialization; the primary template is only declared, so another
// type fails to compile.
template <class T>
std::string syncTextOf(const T& record) {
  return compactJsonText(SyncRecordKind<T>::json(record));
}

// Calls visit(std::type_identity<Record>{}) with the record type of the entity.
template <class Visit>
decltype(auto) visitSyncEntity(SyncEntity entity, Visit&& visit) {
  // The visitor is instantiated for all eight record types, and with decltype(auto) each of those
  // calls must return the same type.
  switch (entity) {
    case SyncEntity::boards: return visit(std::type_identity<Board>{});
    case SyncEntity::tasks: return visit(std::type_identity<Task>{});
    case SyncEntity::brainstorms: return visit(std::type_identity<Brainstorm>{});
    case SyncEntity::folders: return visit(std::type_identity<Folder>{});
    case SyncEntity::events: return visit(std::type_identity<Event>{});
    case SyncEntity::nodes: return visit(std::type_identity<MindMapNode>{});
    case SyncEntity::labels: return visit(std::type_identity<Label>{});
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case SyncEntity::categories: break;
  }
  return visit(std::type_identity<Category>{});
}

}  // namespace velmora
