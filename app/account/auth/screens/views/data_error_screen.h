#pragma once

#include <QCoroTask>

#include "app/account/auth/screens/views/auth_screen_page.h"
#include "app/core/state_container.h"

class QLabel;

namespace velmora {

class DataErrorButton;
class DataErrorTextBox;

// The start-up failure: what went wrong and the ways out (try again, another account, and for
// a profile that would not open, a fresh start with the old folder kept).
class DataErrorScreen : public AuthScreenPage {
  Q_OBJECT

 public:
  enum class Action { retry, signOut, setAside };

  explicit DataErrorScreen(StateContainer& container, QWidget* parent = nullptr);
  ~DataErrorScreen() override;

  // Runs one way out with every button disabled until it ends.
  QCoro::Task<> runDataErrorAction(Action action);
  bool isRunning() const { return running_; }

  DataErrorTextBox* errorBox() const { return errorBox_; }
  DataErrorButton* retryButton() const { return retry_; }
  DataErrorButton* signOutButton() const { return signOut_; }
  DataErrorButton* setAsideButton() const { return setAside_; }
  QLabel* setAsideNote() const { return setAsideNote_; }
  QLabel* logLine() const { return logLine_; }

 private:
  void refresh();

  StateContainer& container_;
  bool running_ = false;

  QLabel* title_;
  QLabel* reassurance_;
  DataErrorTextBox* errorBox_;
  DataErrorButton* retry_;
  DataErrorButton* signOut_;
  DataErrorButton* setAside_;
  QLabel* setAsideNote_;
  QLabel* logLine_;
  Subscription stateSubscription_;
};

}  // namespace velmora
