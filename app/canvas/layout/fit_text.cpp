/*
 * Box sizes that fit a node to its label, and the command that applies them to a selection.
 * fitTextSize measures the label with its own font, settles the width first and derives the height
 * from it. fitTextToSelection gathers resized copies of the nodes that are off, and only then
 * touches the notifiers, so a run with nothing to do leaves no undo step.
 */
#include "app/canvas/layout/fit_text.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/model/canvas/canvas_undo_provider.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/nodes/node_geometry.h"
#include "app/canvas/nodes/node_text_layout.h"
#include "app/core/state_container.h"
#include "app/data/providers/selection_providers.h"

namespace velmora {

namespace {

// The label's inner margins, left and right together.
constexpr double kFitTextMargins = 32;
// Smaller differences are rounding, not a wrong size.
constexpr double kFitTextTolerance = 0.5;

double widestLabelLine(const QString& text, double fontSize) {
  const QFontMetricsF metrics(nodeLabelFont(fontSize));
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

}  // namespace

std::optional<QSizeF> fitTextSize(const MindMapNode& node) {
  if (node.imagePath()) return std::nullopt;
  // An empty label is measured as one space, so width and height are still taken from some text.
  const std::string text = node.label().empty() ? std::string(" ") : node.label();
  const double border = nodeBorderWidth(node, std::nullopt);
  const double measured = widestLabelLine(QString::fromStdString(text), node.fontSize());
  // A 100 wide line with a border of 2 gives 100 + 32 + 4 = 136; the border counts once for each
  // side.
  const double width =
      std::ceil(std::clamp(measured + kFitTextMargins + 2 * border, kFitTextMinWidth, kFitTextMaxWidth));
  return QSizeF(width, measureNodeHeight(node, text, width, border));
}

bool fitTextToSelection(StateContainer& container, const std::set<std::string>& selectedIds) {
  const std::optional<std::string> brainstormId = container.read(selectedBrainstormIdProvider);
  std::vector<MindMapNode> fitted;
  for (const MindMapNode& node : container.read(nodesProvider)) {
    if (!brainstormId || node.mindmapId() != *brainstormId || !selectedIds.contains(node.id())) continue;
    const std::optional<QSizeF> size = fitTextSize(node);
    if (!size) continue;
    if (std::abs(size->width() - node.width()) < kFitTextTolerance &&
        std::abs(size->height() - node.height()) < kFitTextTolerance) {
      continue;
    }
    fitted.push_back(node.copyWith({.width = size->width(), .height = size->height()}));
  }
  if (fitted.empty()) return false;
  // The snapshot has to come before the first update, or undo would return to sizes already
  // changed.
  container.notifier(canvasUndoProvider).pushUndoSnapshot();
  MindMapNodesNotifier& nodes = container.notifier(nodesProvider);
  for (MindMapNode& node : fitted) nodes.updateNode(std::move(node));
  return true;
}

}  // namespace velmora
