#pragma once

#include <QString>
#include <optional>

#include "app/account/auth/screens/auth_form.h"
#include "app/account/auth/screens/views/auth_screen_page.h"
#include "app/core/state_container.h"

class QLabel;
class QAbstractButton;

namespace velmora {

class AuthLinkButton;
class AuthMessageLine;
class AuthPrimaryButton;
class AuthTextField;
class StaySignedInRow;
class TermsCheckboxRow;

// Sign-up and sign-in in one form, shown while nobody is signed in. It starts the controller's
// flows without waiting and shows their outcome through the sign-in state; what the user typed
// lives here and goes with the screen.
class AuthScreen : public AuthScreenPage {
  Q_OBJECT

 public:
  explicit AuthScreen(StateContainer& container, QWidget* parent = nullptr);
  ~AuthScreen() override;

  // The form shown: the user's choice, else sign-up on a computer without local accounts.
  AuthMode mode() const;
  void submitAuthForm();
  void toggleAuthMode();

  AuthTextField* nameField() const { return name_; }
  AuthTextField* signUpEmailField() const { return signUpEmail_; }
  AuthTextField* signInEmailField() const { return signInEmail_; }
  AuthTextField* passwordField() const { return password_; }
  AuthTextField* repeatedPasswordField() const { return repeated_; }
  QAbstractButton* showPasswordButton() const { return showPasswordButton_; }
  StaySignedInRow* staySignedInRow() const { return staySignedInRow_; }
  TermsCheckboxRow* termsRow() const { return termsRow_; }
  AuthMessageLine* messageLine() const { return message_; }
  AuthPrimaryButton* primaryButton() const { return primary_; }
  AuthLinkButton* modeLink() const { return modeLink_; }
  QString title() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  void showMode();
  void focusFirstField();

  StateContainer& container_;
  AuthMode chosenMode_ = AuthMode::notChosen;
  AuthMode shownMode_ = AuthMode::notChosen;
  bool showPassword_ = false;
  bool staySignedIn_ = true;
  bool termsAccepted_ = false;
  std::optional<QString> localError_{};

  QLabel* title_;
  AuthTextField* name_;
  AuthTextField* signUpEmail_;
  AuthTextField* signInEmail_;
  AuthTextField* password_;
  AuthTextField* repeated_;
  QAbstractButton* showPasswordButton_;
  StaySignedInRow* staySignedInRow_;
  TermsCheckboxRow* termsRow_;
  AuthMessageLine* message_;
  AuthPrimaryButton* primary_;
  QLabel* footerQuestion_;
  AuthLinkButton* modeLink_;
  Subscription stateSubscription_;
};

}  // namespace velmora
