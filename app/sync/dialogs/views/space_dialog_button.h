#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace velmora {

// The action button of the server and space dialogs: its label on the accent colour in the
// text colour that contrasts with it, or a small turning circle while busy.
class SpaceDialogButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kHeight = 34;

  explicit SpaceDialogButton(const QString& label, QWidget* parent = nullptr);

  void setShowsProgress(bool progress);
  bool showsProgress() const { return progress_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool progress_ = false;
  QVariantAnimation* spin_;
};

}  // namespace velmora
