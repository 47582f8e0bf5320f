#pragma once

#include <QWidget>
#include <map>

#include "app/ui/settings/views/settings_scope.h"
#include "app/account/settings/window/settings_section.h"
#include "app/core/state_container.h"

namespace velmora {

class SettingsNavRow;

// The left column of the settings window, 240 px wide: the title, the sections grouped under
// "Account" and "App", and "Sign out" at the foot.
class SettingsNavigation : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 240;

  SettingsNavigation(StateContainer& container, SettingsSection selected, SettingsCloseAction closeAction,
                     QWidget* parent = nullptr);

  void setSelected(SettingsSection section);
  SettingsNavRow* row(SettingsSection section) const;
  SettingsNavRow* signOutRow() const { return signOut_; }

 signals:
  void sectionChosen(SettingsSection section);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Closes the window first, when it is one, then starts the sign-out and leaves it running.
  void signOut();

  StateContainer& container_;
  SettingsCloseAction closeAction_;
  std::map<SettingsSection, SettingsNavRow*> rows_;
  SettingsNavRow* signOut_;
};

}  // namespace velmora
