/*
 * Reads a node's text as a command and applies it to the stored node. The text is split into a
 * command word and an argument, the word picks one of three branches, and each branch prepares a
 * changed copy of the node that a single updateNode stores at the end.
 */
#include "app/canvas/screen/slash_commands.h"

#include <optional>

#include <QRegularExpression>
#include <QString>

#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/screen/canvas_image_import.h"

namespace velmora {

namespace {

std::optional<MindMapNode> storedNodeOf(StateContainer& container, const std::string& id) {
  for (const MindMapNode& node : container.read(nodesProvider)) {
    if (node.id() == id) return node;
  }
  return std::nullopt;
}

}  // namespace

SlashCommands::SlashCommands(StateContainer& container, CanvasImageImport& images)
    : container_(container), images_(images) {}

bool SlashCommands::runSlashCommand(const std::string& nodeId, const std::string& text) {
  const QString trimmed = QString::fromStdString(text).trimmed();
  if (!trimmed.startsWith('/')) return false;
  // For "/task Buy milk" the first blank is at 5, so the word is mid(1, 4) = "task" and the
  // argument is "Buy milk". "/img" has no blank: the word runs to the end and the argument is
  // empty.
  const qsizetype blank = trimmed.indexOf(QRegularExpression(QStringLiteral(R"(\s)")));
  const QString word = trimmed.mid(1, blank < 0 ? -1 : blank - 1).toLower();
  const QString argument = blank < 0 ? QString() : trimmed.mid(blank + 1).trimmed();
  if (word != QLatin1String("task") && word != QLatin1String("img") && word != QLatin1String("link")) return false;
  container_.notifier(canvasUndoProvider).pushUndoSnapshot();
  std::optional<MindMapNode> node = storedNodeOf(container_, nodeId);
  if (!node) return false;

  MindMapNode changed = *node;
  if (word == QLatin1String("task")) {
    const std::string title = argument.isEmpty() ? std::string("Task") : argument.toStdString();
    const std::optional<Board> board = container_.notifier(boardsProvider).ensureBoard();
    // The card goes into the board's first column, so a board without columns ends the command
    // here.
    if (!board || board->columns().empty()) return false;
    container_.notifier(tasksProvider).createTask(board->id(), board->columns().front().id(), title);
    changed = node->copyWith({.label = kTaskPrefix + title, .colorIndex = 3});
  } else if (word == QLatin1String("img")) {
    // `node` is a copy from before this call, so the node is read again below; the copy serves
    // only if the node is no longer stored.
    images_.pickImageForNode(*node);
    // The chosen picture stays; only the command text goes.
    changed = storedNodeOf(container_, nodeId).value_or(*node).copyWith({.label = ""});
  } else {
    if (argument.isEmpty()) return false;
    static const QRegularExpression webScheme(QStringLiteral("^https?://"));
    // Only a leading scheme in lower case goes from the label; the description keeps the whole
    // argument.
    const QString label = QString(argument).replace(webScheme, QString());
    changed = node->copyWith({.label = label.toStdString(), .colorIndex = 1, .description = argument.toStdString()});
  }
  container_.notifier(nodesProvider).updateNode(changed);
  return true;
}

}  // namespace velmora
