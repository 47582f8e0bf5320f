/*
 * Works on a board and its columns as plain values: it finds the done column, derives from it what
 * a card's move does to the completion stamp, and builds changed column lists. Nothing here stores
 * anything or alters its input; the caller saves what comes back. The move check asks
 * doneColumnIdOf, so both follow one rule for the done column. Moving and deleting leave each
 * column's order equal to its index in the returned list.
 */
#include "app/model/boards/board_columns.h"

#include <algorithm>
#include <cctype>

namespace velmora {
namespace {

std::string trimmedLowerCase(std::string_view text) {
  // The cast matters here and for tolower below: both functions are undefined for negative values,
  // which a signed char gives for bytes outside ASCII.
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

}  // namespace

std::optional<std::string> doneColumnIdOf(const Board& board) {
  const auto& columns = board.columns();
  if (const auto& chosen = board.doneColumnId()) {
    const bool exists = std::any_of(columns.begin(), columns.end(),
                                    [&](const BoardColumn& column) { return column.id() == *chosen; });
    if (exists) return chosen;
  }
  for (const BoardColumn& column : columns) {
    if (trimmedLowerCase(column.name()) == "done") return column.id();
  }
  return std::nullopt;
}

CompletionChange completionChangeOfMove(const Board& board, std::string_view fromColumnId,
                                        std::string_view toColumnId) {
  if (fromColumnId == toColumnId) return CompletionChange::none;
  const auto done = doneColumnIdOf(board);
  if (!done) return CompletionChange::none;
  // The ids differ by now, so at most one of these two tests can hold.
  if (*done == toColumnId) return CompletionChange::stamp;
  if (*done == fromColumnId) return CompletionChange::clear;
  return CompletionChange::none;
}

std::optional<std::vector<BoardColumn>> movedColumns(const std::vector<BoardColumn>& columns,
                                                     std::string_view columnId, std::int64_t newIndex) {
  std::vector<BoardColumn> list = columns;
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const BoardColumn& column) { return column.id() == columnId; });
  if (found == list.end()) return std::nullopt;
  // Copied out first, because the erase destroys the element and invalidates the iterator.
  BoardColumn moved = *found;
  list.erase(found);
  // Clamped after the erase, so the upper bound is the number of other columns. In a, b, c, moving
  // a to 2 gives b, c, a, and so does moving it to 9.
  const auto at = std::clamp<std::int64_t>(newIndex, 0, static_cast<std::int64_t>(list.size()));
  list.insert(list.begin() + at, std::move(moved));

  std::vector<BoardColumn> rebuilt;
  rebuilt.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    rebuilt.emplace_back(BoardColumn::Fields{list[i].id(), list[i].name(), static_cast<std::int64_t>(i), 0, -1});
  }
  return rebuilt;
}

std::vector<BoardColumn> columnsWithout(const std::vector<BoardColumn>& columns, std::string_view columnId) {
  std::vector<BoardColumn> kept;
  for (const BoardColumn& column : columns) {
    if (column.id() == columnId) continue;
    // The size is read before the push, so it is the column's new position: without b, the list a,
    // b, c becomes a with 0 and c with 1.
    kept.push_back(column.copyWith({.order = static_cast<std::int64_t>(kept.size())}));
  }
  return kept;
}

std::vector<BoardColumn> renamedColumns(const std::vector<BoardColumn>& columns, std::string_view columnId,
                                        const std::string& name) {
  std::vector<BoardColumn> renamed;
  renamed.reserve(columns.size());
  for (const BoardColumn& column : columns) {
    // An unknown id gives back an equal list, not none.
    renamed.push_back(column.id() == columnId ? column.copyWith({.name = name}) : column);
  }
  return renamed;
}

}  // namespace velmora
