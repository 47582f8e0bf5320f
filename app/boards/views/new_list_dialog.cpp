/*
 * Asks for a list's name and passes it to a callback. Add and Return in the field both lead to
 * addList, while Cancel only rejects. The dialog knows nothing of boards: showNewListDialog
 * supplies the callback that adds the column to the given board.
 */
#include "app/boards/views/new_list_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/model/boards/board_list_notifier.h"
#include "app/ui/dialogs/views/dialog_parts.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {

// The palette is copied because paintEvent needs it long after the constructor has returned.
NewListDialog::NewListDialog(const ThemePalette& palette, std::function<void(const std::string&)> onAdd,
                             QWidget* parent)
    : QDialog(parent), palette_(palette), onAdd_(std::move(onAdd)), field_(new QLineEdit(this)) {
  keepTextFieldPlain(field_);
  setObjectName("newListDialog");
  const ThemePreset& p = palette.preset;
  const QColor accent = resolveAccentColor(palette);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(16);
  column->addWidget(dialogTitle(tr("New list"), p.text));
  field_->setPlaceholderText(tr("List name"));
  field_->setFont(themeFont(FontFace::body, 400, 14));
  // Without the native frame, the style sheet's bottom line is all that marks the field, and it
  // takes the accent while focused.
  field_->setFrame(false);
  field_->setStyleSheet(QString("QLineEdit { background: transparent; color: %1; border: none;"
                                " border-bottom: 1px solid %2; padding: 4px 0; }"
                                "QLineEdit:focus { border-bottom: 1px solid %3; }")
                            .arg(p.text.name(QColor::HexArgb), p.border.name(QColor::HexArgb),
                                 accent.name(QColor::HexArgb)));
  QPalette fieldPalette = field_->palette();
  fieldPalette.setColor(QPalette::PlaceholderText, p.textMuted);
  field_->setPalette(fieldPalette);
  column->addWidget(field_);
  auto* actions = new QHBoxLayout;
  actions->addStretch();
  QPushButton* cancel = dialogAction(tr("Cancel"), p.textMuted);
  QPushButton* add = dialogAction(tr("Add"), accent);
  actions->addWidget(cancel);
  actions->addWidget(add);
  column->addLayout(actions);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(add, &QPushButton::clicked, this, &NewListDialog::addList);
  connect(field_, &QLineEdit::returnPressed, this, &NewListDialog::addList);
  setMinimumWidth(320);
  field_->setFocus(Qt::OtherFocusReason);
}

void NewListDialog::addList() {
  // Not trimmed: " " counts as a name, and only a field with no characters at all is refused.
  const QString text = field_->text();
  if (text.isEmpty()) return;
  // The callback runs before accept, so the list has been handed over when the dialog reports that
  // it finished.
  if (onAdd_) onAdd_(text.toStdString());
  accept();
}

void NewListDialog::paintEvent(QPaintEvent*) { paintDialogSurface(*this, palette_); }

BlurredDialogRoute* showNewListDialog(QWidget* context, StateContainer& container, const std::string& boardId) {
  // The board id is copied because the caller's string may be gone when Add is pressed. The
  // container is held by reference and must outlive the dialog.
  auto* dialog = new NewListDialog(paletteOf(context), [&container, boardId](const std::string& name) {
    container.notifier(boardsProvider).addColumn(boardId, name);
  });
  BlurredDialogRoute* route = showPlainDialog(context, dialog);
  // Repeats the constructor's request now that the dialog has been handed to its route.
  dialog->nameField()->setFocus(Qt::OtherFocusReason);
  return route;
}

}  // namespace velmora
