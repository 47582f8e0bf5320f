/*
 * Draws the rows and the footer of the search panel and turns pointer events on a row into signals
 * that carry its index. A row doesn't highlight itself: hovering only emits pointed, and whoever
 * listens answers with setHighlighted, so the keys and the pointer share one selection. The row
 * classes paint the shared highlight first and their icons and text over it. Names and subtitles
 * that are too long are cut to the space left beside the icons.
 */
#include "app/library/search/views/search_panel_rows.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {

// Rows and footer have fixed heights, which the panel adds up for its own height. Eight hits take
// 8 × 42 + 30, or 366 pixels, before the panel's margins.
constexpr int kResultRowHeight = 42;
constexpr int kCreateRowHeight = 40;
constexpr int kFooterHeight = 30;

const icons::Icon& iconOf(HitKind kind) {
  switch (kind) {
    case HitKind::brainstorm: return icons::brainstorm;
    case HitKind::board: return icons::board;
    case HitKind::folder: return icons::folderClosed;
    case HitKind::space: return icons::space;
  }
  // Reached only by a value outside the enumeration; every listed kind returns above.
  return icons::brainstorm;
}

}  // namespace

SearchPanelRow::SearchPanelRow(int index, QWidget* parent) : HoverAwareWidget(parent), index_(index) {
  setCursor(Qt::PointingHandCursor);
}

void SearchPanelRow::setHighlighted(bool highlighted) {
  // The panel sets this on all its rows after each change, so only those whose state differs are
  // repainted.
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  update();
}

void SearchPanelRow::hoverChanged() {
  // Only entering a row is reported. When the pointer leaves, the selection stays where it was, so
  // Enter still has a row to open.
  if (isHovered()) emit pointed(index_);
  update();
}

void SearchPanelRow::mouseReleaseEvent(QMouseEvent* event) {
  // The release must fall inside the row: pressing, dragging off and letting go opens nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(index_);
}

// Has to run before the row's own drawing, since the filled shape would cover it. It leaves the
// painter without a pen, so callers set one before they draw text.
void SearchPanelRow::paintHighlight(QPainter& painter) const {
  if (!highlighted_) return;
  const ThemePalette& palette = paletteOf(this);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.preset.raisedStrong);
  painter.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 6, 6);
  drawIcon(painter, QRectF(width() - 32, height() / 2 - 8, 16, 16), icons::enterKey, palette.preset.textMuted, 14);
}

// --- result row

SearchResultRow::SearchResultRow(const SearchHit& hit, QString query, int index, QWidget* parent)
    : SearchPanelRow(index, parent), hit_(hit), query_(std::move(query)) {
  setFixedHeight(kResultRowHeight);
}

QString SearchResultRow::subtitleOf(const SearchHit& hit) {
  const QString space = QString::fromStdString(hit.subtitle);
  switch (hit.kind) {
    case HitKind::brainstorm: return QStringLiteral("Brainstorm \u00B7 ") + space;
    case HitKind::board: return QStringLiteral("Board \u00B7 ") + space;
    case HitKind::folder: return QStringLiteral("Folder \u00B7 ") + space;
    // A space's subtitle would only repeat its name, so the member count stands in its place.
    case HitKind::space: return QStringLiteral("Space \u00B7 %1 members").arg(hit.memberCount);
  }
  return space;
}

void SearchResultRow::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintHighlight(painter);
  drawIcon(painter, QRectF(14, height() / 2 - 9, 18, 18), iconOf(hit_.kind), resolveAccentColor(palette), 16);

  const int left = 42;
  // The 40 pixels at the right stay free for the Enter icon, which starts 32 from the edge. A row
  // 360 wide leaves 278 for the text, which ends at 320, with the icon at 328.
  const int textWidth = width() - left - 40;
  const QString name = QString::fromStdString(hit_.name);
  const QFont regular = themeFont(FontFace::body, 400, 13);
  const QFont bold = themeFont(FontFace::body, 700, 13);
  const int baseline = 19;
  // An empty query is handled apart, because indexOf finds an empty string at 0 and the row would
  // be drawn as a match.
  const int at = query_.isEmpty() ? -1 : name.indexOf(query_, 0, Qt::CaseInsensitive);
  if (at < 0) {
    painter.setFont(regular);
    // Reached with a query too, when this comparison finds no match in the name; the name is then
    // drawn whole in the secondary colour.
    painter.setPen(query_.isEmpty() ? palette.preset.text : palette.preset.textSecondary);
    painter.drawText(left, baseline, QFontMetrics(regular).elidedText(name, Qt::ElideRight, textWidth));
  } else {
    // Before, match and after the match, each in its own font and colour, on one line.
    const QString parts[] = {name.left(at), name.mid(at, query_.size()), name.mid(at + query_.size())};
    int x = left;
    // For "My board plan" and "board" the parts are "My ", "board" and " plan". Each gets the
    // width the earlier ones left, and the loop ends once none remains.
    for (int i = 0; i < 3 && x < left + textWidth; ++i) {
      const QFont& font = i == 1 ? bold : regular;
      painter.setFont(font);
      painter.setPen(i == 1 ? palette.preset.text : palette.preset.textSecondary);
      const QString shown = QFontMetrics(font).elidedText(parts[i], Qt::ElideRight, left + textWidth - x);
      painter.drawText(x, baseline, shown);
      // Advances by the text as drawn, measured in its own font, since bold letters are wider and
      // the part may have been cut.
      x += QFontMetrics(font).horizontalAdvance(shown);
    }
  }
  const QFont small = themeFont(FontFace::body, 400, 11);
  painter.setFont(small);
  painter.setPen(palette.preset.textMuted);
  painter.drawText(left, 34, QFontMetrics(small).elidedText(subtitleOf(hit_), Qt::ElideRight, textWidth));
}

// --- create row

SearchCreateRow::SearchCreateRow(QString name, int index, QWidget* parent)
    : SearchPanelRow(index, parent), name_(std::move(name)) {
  setFixedHeight(kCreateRowHeight);
}

// The index alone decides what the row offers; activation in the search field follows the same
// order, so the two must change together.
QString SearchCreateRow::label() const { return index() == 0 ? QStringLiteral("New brainstorm") : QStringLiteral("New board"); }

void SearchCreateRow::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintHighlight(painter);
  const QColor accent = resolveAccentColor(palette);
  drawIcon(painter, QRectF(14, height() / 2 - 8, 16, 16), icons::plus, accent, 15);
  const QFont labelFont = themeFont(FontFace::body, 600, 13);
  painter.setFont(labelFont);
  painter.setPen(palette.preset.text);
  const QString label = this->label();
  painter.drawText(QRect(42, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, label);
  // The name follows the label at a gap of 8, so its start depends on the width of the label's
  // text.
  const int nameLeft = 42 + QFontMetrics(labelFont).horizontalAdvance(label) + 8;
  // The 64 pixels cover the kind icon, which starts 56 from the right edge, and a gap of 8 before
  // it. That icon ends 40 from the edge, clear of the Enter icon at 32.
  const int nameWidth = width() - nameLeft - 64;
  const QFont nameFont = themeFont(FontFace::body, 400, 13);
  painter.setFont(nameFont);
  painter.setPen(palette.preset.textSecondary);
  painter.drawText(QRect(nameLeft, 0, nameWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(nameFont).elidedText(QStringLiteral("\u201C%1\u201D").arg(name_), Qt::ElideRight, nameWidth));
  drawIcon(painter, QRectF(width() - 56, height() / 2 - 8, 16, 16), index() == 0 ? icons::brainstorm : icons::board,
           palette.preset.textMuted, 14);
}

// --- footer

SearchPanelFooter::SearchPanelFooter(QWidget* parent) : QWidget(parent) { setFixedHeight(kFooterHeight); }

void SearchPanelFooter::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  // The divider takes the top pixel row, so the hints are centred in the height below it.
  painter.fillRect(QRect(0, 0, width(), 1), palette.preset.border);
  painter.setFont(themeFont(FontFace::body, 400, 11));
  painter.setPen(palette.preset.textMuted);
  int x = 14;
  for (const QString& hint : {QStringLiteral("\u2191\u2193 navigate"), QStringLiteral("\u21B5 open"), QStringLiteral("esc close")}) {
    painter.drawText(QRect(x, 1, width() - x, height() - 1), Qt::AlignVCenter | Qt::AlignLeft, hint);
    // Each hint starts 18 pixels after the measured end of the one before, so the spacing holds
    // for whatever font is in use.
    x += painter.fontMetrics().horizontalAdvance(hint) + 18;
  }
}

}  // namespace velmora
