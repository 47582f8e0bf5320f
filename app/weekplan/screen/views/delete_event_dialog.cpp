/*
 * Builds a small modal-style question from shared dialog parts and paints its own surface. Cancel
 * goes straight to reject(), while Delete runs the caller's callback before accepting. The palette
 * is copied into the dialog, so later repaints don't depend on the caller's object.
 */
#include "app/weekplan/screen/views/delete_event_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/dialogs/views/dialog_parts.h"

namespace velmora {

DeleteEventDialog::DeleteEventDialog(const ThemePalette& palette, const QString& title, const QString& text,
                                     std::function<void()> onDelete, QWidget* parent)
    : QDialog(parent), palette_(palette), onDelete_(std::move(onDelete)) {
  setObjectName("deleteEventDialog");
  const ThemePreset& p = palette.preset;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(16);
  column->addWidget(dialogTitle(title, p.text));
  // With an empty text no widget is added, so the column has no blank row or extra spacing.
  if (!text.isEmpty()) column->addWidget(dialogText(text, p.textSecondary));
  auto* actions = new QHBoxLayout;
  actions->addStretch();
  QPushButton* cancel = dialogAction(tr("Cancel"), p.textMuted);
  cancel->setObjectName("cancel");
  QPushButton* remove = dialogAction(tr("Delete"), kDeleteRed);
  remove->setObjectName("delete");
  actions->addWidget(cancel);
  actions->addWidget(remove);
  column->addLayout(actions);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(remove, &QPushButton::clicked, this, [this] {
    // The callback runs while the dialog is still open; an empty one is skipped and the dialog
    // just accepts.
    if (onDelete_) onDelete_();
    accept();
  });
  setMinimumWidth(320);
}

void DeleteEventDialog::paintEvent(QPaintEvent*) { paintDialogSurface(*this, palette_); }

}  // namespace velmora
