#pragma once

#include <QWidget>

#include "app/ui/settings/views/settings_scope.h"
#include "app/account/settings/window/settings_section.h"
#include "app/core/state_container.h"

namespace velmora {

class SettingsNavigation;

// The navigation and, filling the rest, the page of the selected section, all under a
// SettingsScope with the close action. The selection lives as long as the view: a new view
// starts on its given section again.
class SettingsView : public QWidget {
  Q_OBJECT

 public:
  SettingsView(StateContainer& container, SettingsSection section, SettingsCloseAction closeAction,
               QWidget* parent = nullptr);

  SettingsSection section() const { return section_; }
  void select(SettingsSection section);
  SettingsNavigation* navigation() const { return navigation_; }
  QWidget* sectionPage() const { return page_; }

 private:
  QWidget* buildPage(SettingsSection section);

  StateContainer& container_;
  SettingsSection section_;
  SettingsNavigation* navigation_;
  QWidget* page_ = nullptr;
  QWidget* pageArea_;
};

}  // namespace velmora
