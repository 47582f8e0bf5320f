#pragma once

#include <QPointer>
#include <QWidget>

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

}  // namespace velmora
