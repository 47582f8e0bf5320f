#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "app/account/auth/screens/views/auth_screen_page.h"
#include "app/account/auth/screens/views/email_code_field.h"
#include "app/core/state_container.h"

class QLabel;
class QPushButton;

namespace velmora {

class AuthMessageLine;

// The six-digit code that confirms a new account's e-mail address. The code goes to the
// controller as soon as six digits are in the field; "Send again" asks for a new code.
class VerifyEmailScreen : public AuthScreenPage {
  Q_OBJECT

 public:
  explicit VerifyEmailScreen(StateContainer& container, QWidget* parent = nullptr);
  ~VerifyEmailScreen() override;

  // Checks the field's digits once there are six; a refused code empties the field for the next.
  QCoro::Task<> submitEmailCode();
  QCoro::Task<> sendCodeAgain();

  QLineEdit* codeField() const { return code_; }
  AuthMessageLine* errorLine() const { return error_; }
  AuthMessageLine* noticeLine() const { return notice_; }
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* sendAgainButton() const { return sendAgain_; }
  QPushButton* otherAccountButton() const { return otherAccount_; }
  QString sentToText() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  void codeEdited(const QString& text);

  StateContainer& container_;
  bool sending_ = false;
  std::optional<QString> noticeText_{};

  QLabel* icon_;
  QLabel* title_;
  QLabel* sentTo_;
  EmailCodeField* code_;
  AuthMessageLine* error_;
  AuthMessageLine* notice_;
  QPushButton* confirm_;
  QPushButton* sendAgain_;
  QLabel* separator_;
  QPushButton* otherAccount_;
  Subscription stateSubscription_;
};

}  // namespace velmora
