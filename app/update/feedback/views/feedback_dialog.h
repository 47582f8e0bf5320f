#pragma once

#include <QDialog>
#include <QCoroTask>
#include <QPointer>

#include "app/core/state_container.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class ReplyToggle;

// What the dialog holds while it is open: the text lives in its field, the reply flag and
// where the send stands here.
struct FeedbackDialogState {
  enum class Stand { schreiben, schickt, durch, schiefgegangen };
  bool mayReply = true;
  Stand stand = Stand::schreiben;
};

// A free text to the team behind the program, with a flag whether they may answer. A send that
// ends after the dialog was closed changes nothing on screen.
class FeedbackDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxWidth = 440;
  static constexpr int kMaxCharacters = 4000;
  static constexpr int kCloseDelayMs = 1200;

  FeedbackDialog(StateContainer& container, int closeDelayMs = kCloseDelayMs, QWidget* parent = nullptr);

  const FeedbackDialogState& state() const { return state_; }
  QPlainTextEdit* field() const { return field_; }
  QPushButton* sendButton() const { return sendButton_; }
  ReplyToggle* replyToggle() const { return replyToggle_; }

  // The send action: nothing for a blank text, else the text goes out trimmed.
  void submitFeedback();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QCoro::Task<> send(QString text);
  void keepWithinLimit();
  void fitFieldHeight();
  void refresh();

  StateContainer& container_;
  const int closeDelayMs_;
  FeedbackDialogState state_;
  QWidget* writing_;
  QWidget* sent_;
  QPlainTextEdit* field_;
  ReplyToggle* replyToggle_;
  QLabel* failure_;
  QPushButton* sendButton_;
};

// Shows the dialog over the window of `context` on the dimmed barrier, which a click outside
// closes; returns at once with the dialog.
FeedbackDialog* showFeedbackDialog(QWidget* context, StateContainer& container,
                                   int closeDelayMs = FeedbackDialog::kCloseDelayMs);

}  // namespace velmora
