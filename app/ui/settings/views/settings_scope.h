#pragma once

#include <QWidget>
#include <functional>

namespace velmora {

using SettingsCloseAction = std::function<void()>;

// Holds the settings content and the action that closes the window it is shown in, for the
// pages below it to find. The route page has a scope without an action.
class SettingsScope : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsScope(SettingsCloseAction closeAction, QWidget* parent = nullptr);

  const SettingsCloseAction& closeAction() const { return closeAction_; }

 private:
  SettingsCloseAction closeAction_;
};

// The close action of the nearest scope around `view`; empty outside any scope or under a
// scope without one.
SettingsCloseAction settingsCloseAction(const QWidget* view);

}  // namespace velmora
