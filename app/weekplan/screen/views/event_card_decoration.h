#pragma once

#include <QColor>
#include <QRectF>

#include <optional>
#include <string>
#include <vector>

#include "app/data/records/category.h"
#include "app/data/records/event.h"
#include "app/theme/theme_palette.h"
#include "app/ui/theme/decorations.h"

class QPainter;

namespace velmora {

// The look that event tiles, their drag feedback and deadline cards share.
struct EventCardDecoration {
  QColor fill;
  QColor border;
  qreal radius = 8;
  std::vector<BoxShadow> shadows{};  // none on dark palettes
};

EventCardDecoration eventCardDecoration(const ThemePalette& palette, const QColor& border, bool hovered,
                                        std::optional<QColor> fill = std::nullopt);

// Shadows, fill, the 1 px border and the palette's outline over it, inside `rect`.
void paintEventCard(QPainter& painter, const QRectF& rect, const EventCardDecoration& decoration,
                    const ThemePalette& palette);

// A tile takes the colour of its category, never the event's own colour index; without a known
// category it takes the palette's border colour.
QColor eventTileColor(const Event& event, const std::vector<Category>& categories, const ThemePalette& palette);

}  // namespace velmora
