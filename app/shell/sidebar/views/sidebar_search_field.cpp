/*
 * Draws a rounded box with a search icon and lays a frameless, transparent QLineEdit over the
 * space right of the icon. Typing goes straight to the line edit, whose textChanged signal runs
 * the callback. The box border depends on the line edit's focus, so an event filter on it triggers
 * the repaint. Colours reach the line edit through applyColours, while the box reads the palette
 * at each paint.
 */
#include "app/shell/sidebar/views/sidebar_search_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {
namespace {

constexpr int kSearchPrefixWidth = 32;
constexpr qreal kSearchIconSize = 14;

}  // namespace

SidebarSearchField::SidebarSearchField(std::function<void(const QString&)> onChange, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)) {
  keepTextFieldPlain(edit_);
  setFixedHeight(kHeight);
  setCursor(Qt::IBeamCursor);
  auto* row = new QHBoxLayout(this);
  // The left margin keeps the text clear of the icon painted there; 8 above and below leave 18 of
  // the 34 pixels of height for the line edit.
  row->setContentsMargins(kSearchPrefixWidth, 8, 10, 8);
  row->setSpacing(0);
  row->addWidget(edit_);

  edit_->setFrame(false);
  edit_->setFont(themeFont(FontFace::body, 400, 12));
  edit_->setPlaceholderText(QStringLiteral("Search files"));
  edit_->setAccessibleName(QStringLiteral("Search files"));
  applyColours();
  edit_->installEventFilter(this);
  // textChanged also fires when code sets the text, not just on typing. An empty callback is
  // allowed.
  connect(edit_, &QLineEdit::textChanged, this, [onChange = std::move(onChange)](const QString& text) {
    if (onChange) onChange(text);
  });
}

QString SidebarSearchField::text() const { return edit_->text(); }

void SidebarSearchField::applyColours() {
  const ThemePalette& palette = paletteOf(this);
  QPalette colours = edit_->palette();
  colours.setColor(QPalette::Text, palette.preset.text);
  colours.setColor(QPalette::PlaceholderText, palette.preset.textMuted);
  edit_->setPalette(colours);
  // The line edit keeps its own copy of the colours, so a new palette shows in it only after this
  // runs again.
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; padding: 0; "
                                      "margin: 0; }")
                           .arg(palette.preset.text.name()));
  update();
}

bool SidebarSearchField::eventFilter(QObject* watched, QEvent* event) {
  // The focus belongs to the line edit but the border is painted by this widget, which would
  // otherwise keep the old colour. The event still goes on to the line edit.
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
  return QWidget::eventFilter(watched, event);
}

// Presses on the icon or the margins land here and not on the line edit, so the focus is passed
// on.
void SidebarSearchField::mousePressEvent(QMouseEvent* event) {
  event->accept();
  edit_->setFocus(Qt::MouseFocusReason);
}

void SidebarSearchField::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const InputBorder border = outlineInputBorder(edit_->hasFocus() ? resolveAccentColor(palette) : palette.preset.border);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen is centred on the outline, so the box shrinks by half the border width on each side;
  // at width 1 it runs from 0.5 to 33.5 in height and the stroke is not clipped.
  const QRectF box = QRectF(rect()).adjusted(border.width / 2, border.width / 2, -border.width / 2, -border.width / 2);
  painter.setPen(QPen(border.color, border.width));
  painter.setBrush(palette.preset.field);
  painter.drawRoundedRect(box, border.radius, border.radius);
  // The icon is centred in the prefix: (32 - 14) / 2 = 9 from the left and (34 - 14) / 2 = 10 from
  // the top.
  drawIcon(painter, QRectF((kSearchPrefixWidth - kSearchIconSize) / 2, (height() - kSearchIconSize) / 2, kSearchIconSize,
                           kSearchIconSize),
           icons::search, palette.preset.textMuted, kSearchIconSize);
}

}  // namespace velmora
