#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "app/core/state_container.h"
#include "app/ui/widgets/focus_return.h"

class QDialog;

namespace velmora {

// The plain modal barrier: the window dimmed under black at 54 %, the dialog centred on top.
// A click on the barrier or Escape closes the dialog as rejected; the route deletes both once
// the dialog has finished. However the dialog closes, the focus goes back to where it was when the
// dialog opened.
class PlainDialogRoute : public QWidget {
  Q_OBJECT

 public:
  PlainDialogRoute(QWidget* window, QDialog* dialog);

  QDialog* dialog() const { return dialog_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab stays within the dialog.
  bool focusNextPrevChild(bool next) override;

 private:
  void placeDialog();
  void finish();

  FocusReturn focusReturn_;
  QDialog* dialog_;
};

// Shows the dialog over the window of `context` and returns at once; results arrive through
// QDialog::finished.
PlainDialogRoute* showPlainDialog(QWidget* context, QDialog* dialog);

// Closes the topmost dialog shown over the window of `context`, as rejected.
void closeDialog(QWidget* context);

// Keeps the watch for as long as the dialog lives.
void keepWatchWhileOpen(QDialog* dialog, Subscription watch);
// Closes the dialog after the current frame, as rejected, and shows the message over the window
// under it, unless it has closed by then.
void closeDialogWithMessage(QDialog* dialog, const QString& message);

// A dialog about one record that the holder of `provider` lists: once a change of that list
// leaves the record out (`listed` is false: a sync, the local API, an undo elsewhere deleted it),
// the dialog closes and says so with the message, since confirming it would act on a record
// that is gone or bring it back.
template <typename ListProvider, typename Listed>
void closeWhenRecordGoes(QDialog* dialog, StateContainer& container, const ListProvider& provider, Listed listed,
                         const QString& message) {
  auto closing = std::make_shared<bool>(false);
  keepWatchWhileOpen(dialog, container.listen(provider, [dialog, listed = std::move(listed), message, closing](const auto& list) {
                       if (*closing || listed(list)) return;
                       *closing = true;
                       closeDialogWithMessage(dialog, message);
                     }));
}

}  // namespace velmora
