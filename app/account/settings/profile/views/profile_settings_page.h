#pragma once

#include <QWidget>

#include "app/core/state_container.h"

namespace velmora {

class AboutLine;
class ProfilePictureButton;
class SettingsButton;
class SettingsPage;

// The "Profile" section of the settings: who is signed in with the picture, password and
// sign-out, team spaces to join or create, account deletion, feedback and the program's version.
class ProfileSettingsPage : public QWidget {
  Q_OBJECT

 public:
  explicit ProfileSettingsPage(StateContainer& container, QWidget* parent = nullptr);

  SettingsPage* page() const { return page_; }
  ProfilePictureButton* pictureButton() const { return picture_; }
  SettingsButton* changePasswordButton() const { return changePassword_; }
  SettingsButton* signOutButton() const { return signOut_; }
  SettingsButton* deleteAccountButton() const { return deleteAccount_; }
  SettingsButton* joinSpaceButton() const { return joinSpace_; }
  SettingsButton* newSpaceButton() const { return newSpace_; }
  SettingsButton* writeButton() const { return write_; }
  AboutLine* aboutLine() const { return about_; }

 private:
  void openAccountDialog(bool deleting);
  void signOutFromSettings();

  StateContainer& container_;
  SettingsPage* page_;
  ProfilePictureButton* picture_ = nullptr;
  SettingsButton* changePassword_;
  SettingsButton* signOut_;
  SettingsButton* deleteAccount_;
  SettingsButton* joinSpace_;
  SettingsButton* newSpace_;
  SettingsButton* write_;
  AboutLine* about_;
};

}  // namespace velmora
