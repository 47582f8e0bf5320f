#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora {

class Board;
class Brainstorm;
class Event;
class Folder;
class Label;
class MindMapNode;
class Task;

// The space of a record that names it; none counts as the personal space.
std::string spaceOfRecord(const std::optional<std::string>& spaceId);

// Which local space each board and brainstorm belongs to: tasks and labels belong to the space
// of their board, nodes to the space of their brainstorm. Read from the boxes once per exchange
// and kept up to date while a batch is applied.
class SpaceOwners {
 public:
  // Reads the boxes "boards" and "brainstorms".
  static SpaceOwners read();

  std::optional<std::string> boardSpace(std::string_view boardId) const;
  std::optional<std::string> brainstormSpace(std::string_view brainstormId) const;

  void setBoard(const std::string& boardId, std::string spaceId) { boards_[boardId] = std::move(spaceId); }
  void removeBoard(const std::string& boardId) { boards_.erase(boardId); }
  void setBrainstorm(const std::string& id, std::string spaceId) { brainstorms_[id] = std::move(spaceId); }
  void removeBrainstorm(const std::string& id) { brainstorms_.erase(id); }

  // The space that a record belongs to, when it can be told: none for a category, which every
  // space shares, and for a task, label or node whose board or brainstorm is not here.
  std::optional<std::string> ownerOf(const Board& board) const;
  std::optional<std::string> ownerOf(const Brainstorm& brainstorm) const;
  std::optional<std::string> ownerOf(const Folder& folder) const;
  std::optional<std::string> ownerOf(const Event& event) const;
  std::optional<std::string> ownerOf(const Task& task) const;
  std::optional<std::string> ownerOf(const Label& label) const;
  std::optional<std::string> ownerOf(const MindMapNode& node) const;

 private:
  std::unordered_map<std::string, std::string> boards_;
  std::unordered_map<std::string, std::string> brainstorms_;
};

}  // namespace velmora
