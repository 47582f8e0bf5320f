/*
 * Asks for confirmation before a task is deleted and leaves the deletion itself to the callback.
 * The Delete button and the Return key both go through deleteAndClose, while Cancel and Escape
 * reject the dialog without calling it.
 */
#include "app/boards/views/delete_task_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/views/dialog_parts.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

DeleteTaskDialog::DeleteTaskDialog(const ThemePalette& palette, std::function<void()> onDelete, QWidget* parent)
    : QDialog(parent), palette_(palette), onDelete_(std::move(onDelete)) {
  setObjectName("deleteTaskDialog");
  // Lets the dialog itself hold the keyboard focus, so that keys can reach keyPressEvent without a
  // button being focused.
  setFocusPolicy(Qt::StrongFocus);
  const ThemePreset& p = palette.preset;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(16);
  column->addWidget(dialogTitle(tr("Delete task?"), p.text));

  auto* body = new QVBoxLayout;
  body->setSpacing(12);
  body->addWidget(dialogText(tr("This action cannot be undone."), p.textSecondary));
  body->addWidget(new KeyHint(palette, tr("Enter"), tr("to confirm")), 0, Qt::AlignLeft);
  column->addLayout(body);

  auto* actions = new QHBoxLayout;
  actions->addStretch();
  QPushButton* cancel = dialogAction(tr("Cancel"), p.textMuted);
  QPushButton* remove = dialogAction(tr("Delete"), kDeleteRed);
  actions->addWidget(cancel);
  actions->addWidget(remove);
  column->addLayout(actions);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(remove, &QPushButton::clicked, this, &DeleteTaskDialog::deleteAndClose);
  setMinimumWidth(320);
}

// The callback runs before accept(), so the deletion has been requested by the time accepted() is
// emitted. With an empty callback the dialog still closes as accepted.
void DeleteTaskDialog::deleteAndClose() {
  if (onDelete_) onDelete_();
  accept();
}

void DeleteTaskDialog::keyPressEvent(QKeyEvent* event) {
  // Qt reports the main key as Key_Return and the keypad's as Key_Enter; only the main one
  // confirms.
  if (event->key() == Qt::Key_Return && !(event->modifiers() & Qt::KeypadModifier)) {
    deleteAndClose();
  } else if (event->key() == Qt::Key_Escape) {
    reject();
  } else if (event->key() == Qt::Key_Enter) {
    event->accept();  // QDialog would press a default button
  } else {
    QDialog::keyPressEvent(event);
  }
}

void DeleteTaskDialog::paintEvent(QPaintEvent*) { paintDialogSurface(*this, palette_); }

}  // namespace velmora
