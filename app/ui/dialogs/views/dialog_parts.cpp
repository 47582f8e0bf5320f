/*
 * Builds the shared pieces of the dialogs: styled labels and buttons, the painted surface, and a
 * small hint that shows a key cap with its meaning. The three factory functions return widgets
 * without a parent, which the caller must place in a layout or give a parent so that they are
 * deleted. KeyHint measures its text once to fix its size, then paints with the same font and
 * spacing.
 */
#include "app/ui/dialogs/views/dialog_parts.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {
constexpr qreal kHintPadding = 8;
constexpr qreal kCapPaddingX = 6;
constexpr qreal kCapPaddingY = 2;
constexpr qreal kCapGap = 6;

// HexArgb writes #AARRGGBB, which style sheets understand, so a translucent colour keeps its
// alpha.
QString colorCss(const QColor& color) { return color.name(QColor::HexArgb); }
QFont hintFont() { return themeFont(FontFace::body, 400, 10); }
}  // namespace

QLabel* dialogTitle(const QString& text, const QColor& color) {
  auto* label = new QLabel(text);
  label->setFont(themeFont(FontFace::heading, 600, 16));
  label->setStyleSheet("color: " + colorCss(color) + "; background: transparent;");
  return label;
}

QLabel* dialogText(const QString& text, const QColor& color) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  label->setFont(themeFont(FontFace::body, 400, 13));
  label->setStyleSheet("color: " + colorCss(color) + "; background: transparent;");
  return label;
}

QPushButton* dialogAction(const QString& text, const QColor& color) {
  auto* button = new QPushButton(text);
  // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
  // press this one.
  button->setAutoDefault(false);
  button->setDefault(false);
  // Reached by Tab; a click leaves the focus in the dialog's field.
  button->setFocusPolicy(Qt::TabFocus);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(themeFont(FontFace::heading, 500, 13));
  button->setStyleSheet("QPushButton { color: " + colorCss(color) +
                        "; background: transparent; border: none; padding: 8px 12px; }");
  return button;
}

void paintDialogSurface(QWidget& dialog, const ThemePalette& palette) {
  // A painter on a widget works only during its paint event, so call this from the dialog's
  // paintEvent.
  QPainter painter(&dialog);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.surface);
  // The pen is centred on the outline; the half-pixel inset puts the 1-wide border on whole pixels
  // inside the widget.
  painter.drawRoundedRect(QRectF(dialog.rect()).adjusted(0.5, 0.5, -0.5, -0.5), kDialogSurfaceRadius,
                          kDialogSurfaceRadius);
}

KeyHint::KeyHint(const ThemePalette& palette, QString key, QString meaning, QWidget* parent)
    : QWidget(parent), palette_(palette), key_(std::move(key)), meaning_(std::move(meaning)) {
  // Measured once, which suffices because nothing changes the key or the meaning afterwards.
  setFixedSize(sizeHint());
}

QSize KeyHint::sizeHint() const {
  const QFontMetricsF metrics(hintFont());
  // The fixed part is 16 + 12 + 6 = 34, to which the two text widths are added.
  const qreal width = 2 * kHintPadding + metrics.horizontalAdvance(key_) + 2 * kCapPaddingX + kCapGap +
                      metrics.horizontalAdvance(meaning_);
  const qreal height = 2 * kHintPadding + metrics.height() + 2 * kCapPaddingY;
  // toSize() rounds to the nearest integer; the extra 1 keeps a width rounded down from cutting
  // the text.
  return QSizeF(width + 1, height).toSize();
}

void KeyHint::paintEvent(QPaintEvent*) {
  const ThemePreset& p = palette_.preset;
  const QFontMetricsF metrics(hintFont());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(p.raised);
  painter.drawRoundedRect(rect(), 4, 4);

  // Must use the same paddings as sizeHint(), or the cap and the meaning no longer fit the fixed
  // size.
  const QRectF cap(kHintPadding, kHintPadding, metrics.horizontalAdvance(key_) + 2 * kCapPaddingX,
                   metrics.height() + 2 * kCapPaddingY);
  painter.setPen(QPen(p.border, 1));
  painter.setBrush(p.surface);
  painter.drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  painter.setFont(hintFont());
  painter.setPen(p.textMuted);
  painter.drawText(cap, Qt::AlignCenter, key_);
  // The rectangle reaches past the right edge, which does no harm as the text is left-aligned and
  // sizeHint() reserved its width.
  painter.drawText(QRectF(cap.right() + kCapGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, meaning_);
}

}  // namespace velmora
