/*
 * Shows one theme as a preview with a name row and reports a choice through tapped, by mouse or by
 * keys. The tile stores nothing and does not select itself: the selected flag is fixed at
 * construction and passed on to the icon, the name and the dot, so a new selection needs new
 * tiles. The frame and the texts use the current theme, while the preview uses the tile's own
 * preset.
 */
#include "app/account/settings/appearance/views/theme_tile.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/account/settings/appearance/views/palette_preview.h"
#include "app/account/settings/appearance/views/selection_dot.h"
#include "app/ui/settings/views/settings_section_block.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {
namespace {
constexpr int kTilePadding = 10;
constexpr int kTileRowHeight = 20;
constexpr qreal kTileRadius = 12;
constexpr qreal kTileIconSize = 14;

// The dark or light mark before the name.
class ThemeKindIcon : public QWidget {
 public:
  ThemeKindIcon(bool dark, bool selected) : dark_(dark), selected_(selected) {
    setFixedSize(static_cast<int>(kTileIconSize), kTileRowHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePreset& palette = paletteOf(this).preset;
    QPainter painter(this);
    drawIcon(painter, rect(), dark_ ? icons::darkTheme : icons::lightTheme,
             selected_ ? palette.text : palette.textMuted, kTileIconSize);
  }

 private:
  bool dark_;
  bool selected_;
};
}  // namespace

ThemeTile::ThemeTile(ThemePreset preset, bool selected, QWidget* parent)
    : QWidget(parent), preset_(std::move(preset)), selected_(selected) {
  // The parameter has been moved from by now, so the body reads preset_ throughout.
  setAccessibleName(preset_.name);
  setFixedWidth(kWidth);
  setCursor(Qt::PointingHandCursor);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kTilePadding, kTilePadding, kTilePadding, kTilePadding);
  layout->setSpacing(kTilePadding);
  // The preset brings its own colours but no accent, so the preview takes the one in use when the
  // tile is made.
  preview_ = new PalettePreview({preset_, resolveAccentColor(paletteOf(this))});
  layout->addWidget(preview_);

  auto* row = new QHBoxLayout;
  row->setSpacing(7);
  row->addWidget(new ThemeKindIcon(preset_.isDark, selected_));
  if (preset_.id == QLatin1String(kCustomPresetId)) row->addWidget(new BadgeChip(QStringLiteral("BETA"), {8, 0.4, 3, 4, 1}), 0, Qt::AlignVCenter);
  auto* name = new ElidedLabel(themeFont(FontFace::body, selected_ ? 700 : 400, 12.5),
                               slotColor(selected_ ? &ThemePreset::text : &ThemePreset::textSecondary));
  name->setText(preset_.name);
  // Lets clicks on the name reach the tile, as the preview and the dot do for themselves.
  name->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(name, 1);
  row->addWidget(new SelectionDot(selected_), 0, Qt::AlignVCenter);
  layout->addLayout(row);
  // Adds up to 10 + 108 + 10 + 20 + 10 = 158 px: the preview and the name row with padding around
  // and between them. It must follow any change to the layout above.
  setFixedHeight(2 * kTilePadding + PalettePreview::kHeight + kTilePadding + kTileRowHeight);
  activateByKeys(this, [this] { emit tapped(); });
}

void ThemeTile::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal border = selected_ ? 2 : 1;
  // The inset follows the pen, 1 px for the selected border of 2 and 0.5 px for the plain one, so
  // neither is cut off at the edge.
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  painter.setPen(QPen(selected_ ? resolveAccentColor(palette) : palette.preset.border, border));
  painter.setBrush(palette.preset.raised);
  painter.drawRoundedRect(box, kTileRadius, kTileRadius);
}

void ThemeTile::mouseReleaseEvent(QMouseEvent* event) {
  // Counts on release and inside the tile, so dragging off before letting go cancels the choice.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
}

}  // namespace velmora
