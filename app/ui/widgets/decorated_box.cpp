/*
 * Paints a bordered box in the current palette's colours, optionally floating with shadows and an
 * outline. The constructor turns the look into contents margins that keep child layouts clear of
 * the border and shadow. Painting uses the same shadow margins through boxRect, so box and content
 * stay aligned.
 */
#include "app/ui/widgets/decorated_box.h"

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"

#include <QPainter>

namespace velmora {

namespace {

// Room for the shadows of light presets; on dark presets the margins simply stay empty.
QMargins floatingMargins() {
  // Computed once from a fixed light preset, so a theme change never shifts the box or its
  // content.
  static const QMargins margins =
      shadowExtent(panelShadows({presetPalette(std::string("hell"), false), QColor(Qt::white)}));
  return margins;
}

}  // namespace

DecoratedBox::DecoratedBox(Look look, QWidget* parent) : QWidget(parent), look_(look) {
  const QMargins margins = shadowMargins();
  // The border is drawn inside the box, so the content starts one pixel in.
  const int side = look.bottomBorderOnly ? 0 : 1;
  setContentsMargins(margins.left() + side, margins.top() + side, margins.right() + side,
                     margins.bottom() + 1);
  // A floating box lets the mouse through to what lies below, shadow area included; this also
  // covers its child widgets.
  if (look.floating) setAttribute(Qt::WA_TransparentForMouseEvents);
}

QMargins DecoratedBox::shadowMargins() const { return look_.floating ? floatingMargins() : QMargins(); }

QRect DecoratedBox::boxRect() const { return rect().marginsRemoved(shadowMargins()); }

void DecoratedBox::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const ThemePreset& p = palette.preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = boxRect();
  if (look_.floating) paintBoxShadows(painter, box, look_.radius, panelShadows(palette));
  if (look_.bottomBorderOnly) {
    painter.fillRect(box, p.*look_.fill);
    painter.fillRect(QRectF(box.left(), box.top() + box.height() - 1, box.width(), 1), p.border);
  } else {
    painter.setPen(Qt::NoPen);
    // The border colour fills the whole box, then the fill covers all but a one-pixel rim. The
    // inner radius is one less to keep the rim even: 8 gives 7, and 0 stays 0.
    painter.setBrush(p.border);
    painter.drawRoundedRect(box, look_.radius, look_.radius);
    painter.setBrush(p.*look_.fill);
    const qreal inner = std::max<qreal>(look_.radius - 1, 0);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), inner, inner);
  }
  if (look_.floating) paintOutlineDecoration(painter, box, outlineDecoration(palette, look_.radius));
}

}  // namespace velmora
