#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "app/ui/widgets/focus_return.h"

class QDialog;

namespace velmora {

// The barrier of a modal dialog: it covers the whole window with a veil (over a blurred picture
// of the page, or over the page itself for a plain dialog) and holds the dialog centred on top.
// While it is shown, the page's widgets are disabled, so neither pointer nor keyboard reaches them.
// However the dialog closes, the focus goes back to where it was when the dialog opened.
class BlurredDialogRoute : public QWidget {
  Q_OBJECT

 public:
  QDialog* dialog() const { return dialog_; }
  bool isBarrierDismissible() const { return barrierDismissible_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab stays within the dialog.
  bool focusNextPrevChild(bool next) override;

 private:
  friend BlurredDialogRoute* showBlurredDialog(QWidget*, QDialog*, bool);
  friend BlurredDialogRoute* showPlainDialog(QWidget*, QDialog*, QColor);
  BlurredDialogRoute(QWidget* window, QDialog* dialog, bool barrierDismissible, bool blurred, QColor veil);

  void takeSnapshot();
  void placeDialog();
  void close(int result);
  void enablePage();

  // Taken before the page is disabled, which moves the focus off it.
  FocusReturn focusReturn_;
  QDialog* dialog_;
  bool barrierDismissible_;
  bool blurredBarrier_;
  QColor veil_;
  QImage blurred_;
  std::vector<QPointer<QWidget>> disabled_;
};

// Shows `dialog` modally over the window that `context` belongs to and returns at once; the
// dialog reports its result through QDialog::finished. A click on the barrier (or Escape)
// dismisses it as rejected only when `barrierDismissible`; otherwise only the dialog's own
// controls close it. The route takes the dialog over and deletes both once it has finished.
BlurredDialogRoute* showBlurredDialog(QWidget* context, QDialog* dialog, bool barrierDismissible = true);

// The veil of the standard modal dialog: black at 54 %.
inline const QColor kPlainDialogVeil = QColor(0, 0, 0, 138);

// The standard modal dialog: the page stays sharp under the veil, and a click on the barrier or
// Escape dismisses the dialog as rejected. Otherwise as showBlurredDialog.
BlurredDialogRoute* showPlainDialog(QWidget* context, QDialog* dialog, QColor veil = kPlainDialogVeil);

}  // namespace velmora
