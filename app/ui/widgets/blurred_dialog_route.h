#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <vector>

class QDialog;

namespace velmora {

// The barrier of a modal dialog: it covers the whole window with a blurred picture of the page
// under a 62 % black veil, and holds the dialog centred on top. While it is shown, the page's
// widgets are disabled, so neither pointer nor keyboard reaches them.
class BlurredDialogRoute : public QWidget {
  Q_OBJECT

 public:
  QDialog* dialog() const { return dialog_; }
  bool isBarrierDismissible() const { return barrierDismissible_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend BlurredDialogRoute* showBlurredDialog(QWidget*, QDialog*, bool);
  BlurredDialogRoute(QWidget* window, QDialog* dialog, bool barrierDismissible);

  void takeSnapshot();
  void placeDialog();
  void close(int result);

  QDialog* dialog_;
  bool barrierDismissible_;
  QImage blurred_;
  std::vector<QPointer<QWidget>> disabled_;
};

// Shows `dialog` modally over the window that `context` belongs to and returns at once; the
// dialog reports its result through QDialog::finished. A click on the barrier (or Escape)
// dismisses it as rejected only when `barrierDismissible`; otherwise only the dialog's own
// controls close it. The route takes the dialog over and deletes both once it has finished.
BlurredDialogRoute* showBlurredDialog(QWidget* context, QDialog* dialog, bool barrierDismissible = true);

}  // namespace velmora
