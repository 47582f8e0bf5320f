#pragma once

#include <string>

#include <QFont>
#include <QString>
#include <QTextOption>

#include "app/data/records/mind_map_node.h"

namespace velmora {

// The body face for a node's label: weight 500 at the node's font size (canvas units).
QFont nodeLabelFont(double fontSize);
QFont nodeDescriptionFont();

// How labels and descriptions wrap: at word boundaries, and inside a word longer than the line.
QTextOption nodeTextOption();
// The height of `text` laid out in `font` at `width` with nodeTextOption.
double wrappedTextHeight(const QFont& font, const QString& text, double width);

// Width left for the label inside a body of `width` with a border of `border`: 16 units of
// padding and the border on each side, never less than 20.
double nodeTextWidth(double width, double border);

// The height a node needs for `text` at `width`: the label (one blank when empty), the
// description when the node has one, the padding and the border, clamped to 40..600.
double measureNodeHeight(const MindMapNode& node, const std::string& text, double width, double border);

}  // namespace velmora
