/*
 * Works out the shared card look and paints it. eventCardDecoration turns palette, border colour
 * and hover state into a plain value, and paintEventCard draws that value from the shadows up to
 * the outline. eventTileColor finds a colour that can serve as the border.
 */
#include "app/weekplan/screen/views/event_card_decoration.h"

#include <QPainter>
#include <QPainterPath>

#include "app/theme/color_rules.h"

namespace velmora {

EventCardDecoration eventCardDecoration(const ThemePalette& palette, const QColor& border, bool hovered,
                                        std::optional<QColor> fill) {
  EventCardDecoration decoration{.fill = fill.value_or(palette.preset.card), .border = border};
  // Hover changes nothing but the shadows, so on a dark palette a hovered card gets the same
  // decoration.
  if (!palette.preset.isDark) {
    if (hovered) {
      decoration.shadows = {{QColor(0, 0, 0, 51), {0, 2}, 4, 0}, {QColor(0, 0, 0, 31), {0, 16}, 40, 0}};
    } else {
      decoration.shadows = {{QColor(0, 0, 0, 51), {0, 1}, 2, 0}, {QColor(0, 0, 0, 26), {0, 4}, 12, 0}};
    }
  }
  return decoration;
}

void paintEventCard(QPainter& painter, const QRectF& rect, const EventCardDecoration& decoration,
                    const ThemePalette& palette) {
  // Pen, brush and hints are restored at the end, so the caller can go on painting with its own
  // state.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (!decoration.shadows.empty()) paintBoxShadows(painter, rect, decoration.radius, decoration.shadows);
  QPainterPath path;
  // Half a pixel inwards keeps the whole 1 px border inside the rect.
  const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
  path.addRoundedRect(box, decoration.radius, decoration.radius);
  painter.fillPath(path, decoration.fill);
  painter.setPen(QPen(decoration.border, 1));
  painter.drawPath(path);
  paintOutlineDecoration(painter, rect, outlineDecoration(palette, decoration.radius));
  painter.restore();
}

QColor eventTileColor(const Event& event, const std::vector<Category>& categories, const ThemePalette& palette) {
  for (const Category& category : categories) {
    // The first category with a matching id wins.
    if (category.id() == event.category()) return colorForIndex(category.colorIndex());
  }
  return palette.preset.border;
}

}  // namespace velmora
