/*
 * Builds a themed dialog in two stages: the constructor lays out the title, an empty content
 * column and an empty button row, and the caller then fills the last two through the add methods.
 * Column and row are separate, so a text added after a button still stands above it. Colours are
 * read from the palette when each piece is made and written into its style sheet as fixed names.
 */
#include "app/ui/dialogs/views/library_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {

LibraryDialog::LibraryDialog(const QString& title, QWidget* parent) : QDialog(parent) {
  const ThemePreset& preset = paletteOf(this).preset;
  setObjectName(QStringLiteral("libraryDialog"));
  setAttribute(Qt::WA_StyledBackground);
  // The id selector keeps the border and background to the dialog itself; a rule without a
  // selector would pass on to the labels and buttons inside it.
  setStyleSheet(QStringLiteral("#libraryDialog { background: %1; border: 1px solid %2; border-radius: 12px; }")
                    .arg(preset.surface.name(), preset.highlight.name()));
  setMinimumWidth(320);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 12);
  layout->setSpacing(16);
  auto* titleLabel = new QLabel(title, this);
  titleLabel->setFont(themeFont(FontFace::heading, 600, 18));
  titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(preset.text.name()));
  layout->addWidget(titleLabel);

  content_ = new QVBoxLayout();
  content_->setSpacing(8);
  layout->addLayout(content_);

  buttonRow_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(buttonRow_);
  buttons->setContentsMargins(0, 0, 0, 0);
  // The stretch has to be the row's first item: it takes the spare width and so pushes the buttons
  // appended after it to the right.
  buttons->addStretch(1);
  layout->addWidget(buttonRow_);
}

QLabel* LibraryDialog::addText(const QString& text) {
  auto* label = new QLabel(text, this);
  label->setWordWrap(true);
  label->setFont(themeFont(FontFace::body, 400, 14));
  label->setStyleSheet(QStringLiteral("color: %1;").arg(paletteOf(this).preset.textSecondary.name()));
  content_->addWidget(label);
  return label;
}

QLineEdit* LibraryDialog::addNameField(const QString& text, const QString& hint) {
  const ThemePreset& preset = paletteOf(this).preset;
  nameField_ = new QLineEdit(text, this);
  keepTextFieldPlain(nameField_);
  nameField_->setPlaceholderText(hint);
  nameField_->setFont(themeFont(FontFace::body, 400, 14));
  nameField_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                           "border-radius: 8px; padding: 8px 12px; }")
                                .arg(preset.field.name(), preset.text.name(), preset.border.name()));
  content_->addWidget(nameField_);
  // Focus given to the dialog lands in the field. A second call moves both the proxy and
  // nameField_ to the new field, while the earlier one stays in the column.
  setFocusProxy(nameField_);
  return nameField_;
}

QPushButton* LibraryDialog::addButton(const QString& text, const QColor& color) {
  auto* button = new QPushButton(text, buttonRow_);
  // Qt makes a push button inside a QDialog auto-default unless told otherwise, and Enter in the
  // name field would then click it.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(themeFont(FontFace::body, 600, 14));
  const QColor shown = color.isValid() ? color : paletteOf(this).preset.text;
  button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                                       "padding: 8px 12px; }")
                            .arg(shown.name()));
  buttonRow_->layout()->addWidget(button);
  return button;
}

}  // namespace velmora
