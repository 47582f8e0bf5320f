#pragma once

#include <QWidget>
#include <map>
#include <string>

#include "app/core/state_container.h"
#include "app/model/shortcuts/shortcut_scope.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class ScopeTabs;
class SettingsCard;
class SettingsPage;
class ShortcutRow;

// The "Shortcuts" section of the settings: the actions of one scope, or those whose label
// matches the search, each with its keys; a click on a row records new keys.
class ShortcutsPage : public QWidget {
  Q_OBJECT

 public:
  explicit ShortcutsPage(StateContainer& container, QWidget* parent = nullptr);
  ~ShortcutsPage() override;

  QLineEdit* searchField() const { return search_; }
  ScopeTabs* scopeTabs() const { return tabs_; }
  QPushButton* resetAllButton() const { return resetAll_; }
  QLabel* emptyText() const { return empty_; }
  ShortcutRow* row(const std::string& id) const;
  // The rows on show, in order.
  QList<ShortcutRow*> visibleRows() const;

 private:
  void rebuild();
  void selectScope(ShortcutScope scope);

  StateContainer& container_;
  ShortcutScope selectedScope_ = ShortcutScope::global;
  Subscription bindingsSubscription_;

  SettingsPage* frame_;
  QPushButton* resetAll_;
  QLineEdit* search_;
  QLabel* searchGlyph_;
  ScopeTabs* tabs_;
  SettingsCard* card_;
  QWidget* rowsBox_;
  QLabel* empty_;
  std::map<std::string, ShortcutRow*> rows_;
};

}  // namespace velmora
