#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

#include "app/core/state_container.h"
#include "app/data/records/account.h"

class QLabel;

namespace velmora {

class Avatar;

// The avatar of the signed-in account, found by e-mail among the members of every space
// (letter case ignored); none when no member with a picture matches.
std::optional<QString> ownAvatarValue(StateContainer& container, const Account& account);

// The 48 px picture of the signed-in account. With a server session a click uploads a newly
// chosen picture; without one it is dimmed and does nothing.
class ProfilePictureButton : public QWidget {
  Q_OBJECT

 public:
  ProfilePictureButton(StateContainer& container, Account account, QWidget* parent = nullptr);
  ~ProfilePictureButton() override;

  bool hasServerSession() const;
  bool isBusy() const { return busy_; }
  std::optional<QString> message() const;
  Avatar* avatar() const { return avatar_; }

  // Chooses a file and uploads it; does nothing without a session or while an upload runs.
  QCoro::Task<> changeProfilePicture();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void applySession();
  void setMessage(std::optional<QString> text);

  StateContainer& container_;
  Account account_;
  Avatar* avatar_;
  QLabel* message_;
  bool busy_ = false;
  Subscription syncSubscription_;
  Subscription spacesSubscription_;
};

}  // namespace velmora
