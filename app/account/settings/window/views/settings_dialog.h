#pragma once

#include <QDialog>
#include <QPointer>

#include "app/account/settings/window/settings_section.h"
#include "app/core/state_container.h"

namespace velmora {

class SettingsView;

// The settings as a modal window: 90 % of the window's width and height, at most 1000 × 680,
// centred. Esc without modifiers closes it, as do a click outside, its close button and
// "Sign out"; the end of the sign-in (a deleted account) closes it too.
class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxWidth = 1000;
  static constexpr int kMaxHeight = 680;

  SettingsDialog(StateContainer& container, SettingsSection section, QWidget* window);

  // The box for a window of this size.
  static QSize sizeFor(const QSize& window);

  SettingsView* view() const { return view_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void followWindowSize();

  QPointer<QWidget> window_;
  SettingsView* view_;
  Subscription signedIn_;
};

// Shows the settings over the window of `context` on `section`, above a black veil at 55 %,
// and returns at once; the dialog's `finished` tells when it has closed.
SettingsDialog* openSettingsDialog(QWidget* context, StateContainer& container,
                                   SettingsSection section = SettingsSection::appearance);

}  // namespace velmora
