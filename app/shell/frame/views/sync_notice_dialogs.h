#pragma once

#include <QAbstractButton>
#include <QDialog>

namespace velmora {

class RemovedBadge;

// The filled accent button of the two sync notices, its label in the colour that contrasts with
// the accent.
class SyncNoticeButton : public QAbstractButton {
  Q_OBJECT

 public:
  struct Look {
    int weight;
    qreal pixelSize;
    QMargins padding;
    int fixedHeight = 0;  // 0: the label's height with the padding
  };

  SyncNoticeButton(const QString& label, Look look, QWidget* parent = nullptr);

  QFont labelFont() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

// "Please sign in again": the server no longer took the session, so syncing paused.
class SessionEndedDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxWidth = 400;

  explicit SessionEndedDialog(QWidget* parent = nullptr);

  QAbstractButton* button() const { return button_; }
  // The card inside the room its shadows take.
  QRect cardRect() const { return rect().marginsRemoved(shadowRoom_); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QMargins shadowRoom_;
  QAbstractButton* button_;
};

// "You were removed": the owner of a team space took the user out of it, and its data left this
// computer.
class RemovedFromSpaceDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxWidth = 440;

  explicit RemovedFromSpaceDialog(const QString& spaceName, QWidget* parent = nullptr);

  QString message() const { return message_; }
  RemovedBadge* badge() const { return badge_; }
  QAbstractButton* button() const { return button_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RemovedBadge* badge_;
  QString message_;
  QAbstractButton* button_;
};

}  // namespace velmora
