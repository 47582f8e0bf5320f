/*
 * Sets the fonts and wrapping of node texts and measures the height they need. Measuring uses the
 * same fonts, wrap options and text width that are offered to other callers, so a drawing that
 * uses them too breaks its lines alike.
 */
#include "app/canvas/nodes/node_text_layout.h"

#include <algorithm>
#include <cmath>

#include <QTextLayout>
#include <QGuiApplication>
#include <QString>

namespace velmora {

QTextOption nodeTextOption() {
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

double wrappedTextHeight(const QFont& font, const QString& text, double width) {
  QTextLayout layout(text, font);
  layout.setTextOption(nodeTextOption());
  layout.beginLayout();
  double height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Setting the width is what breaks the line, so it must come before the height is read and the
    // next line is created.
    line.setLineWidth(width);
    height += line.height();
  }
  layout.endLayout();
  return height;
}

QFont nodeLabelFont(double fontSize) {
  QFont font = QGuiApplication::font();
  // Pixel sizes are whole and must be above zero: 12.4 becomes 12, and 0.3 rounds to 0 and is
  // raised to 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
  font.setWeight(QFont::Medium);
  return font;
}

QFont nodeDescriptionFont() {
  QFont font = QGuiApplication::font();
  font.setPixelSize(9);
  font.setWeight(QFont::Normal);
  return font;
}

// Width 60 with border 2 leaves 24; width 50 would leave 14 and gets 20.
double nodeTextWidth(double width, double border) { return std::max(width - 32 - 2 * border, 20.0); }

double measureNodeHeight(const MindMapNode& node, const std::string& text, double width, double border) {
  const double textWidth = nodeTextWidth(width, border);
  const QString label = text.empty() ? QStringLiteral(" ") : QString::fromStdString(text);
  const double labelHeight = wrappedTextHeight(nodeLabelFont(node.fields().fontSize), label, textWidth);
  double extra = 0;
  if (node.description()) {
    extra = wrappedTextHeight(nodeDescriptionFont(), QString::fromStdString(*node.description()), textWidth) + 2;
  }
  // A label 18 high with border 2 and no description needs 18 + 32 + 4 = 54.
  return std::clamp(labelHeight + extra + 32 + 2 * border, 40.0, 600.0);
}

}  // namespace velmora
