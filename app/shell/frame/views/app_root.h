#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "app/core/state_container.h"
#include "app/update/gate/version_gate.h"

namespace velmora {

class ThemeTransition;

// The root of the window. It shows the update-required screen while the running version is
// blocked, else the screen of the sign-in state, and once signed in the routed application in
// its frame. The start gate, evaluated once at start, wins over any later gate: while it is
// blocked the sign-in controller is never made, so no profile opens and nothing syncs.
class AppRoot : public QWidget {
  Q_OBJECT

 public:
  enum class Screen { updateRequired, startupSkeleton, dataError, verifyEmail, auth, routed };
  // Calls its argument once the start-up outline is on screen; empty: there is nothing to wait for.
  using OutlineShown = std::function<void(std::function<void()>)>;

  // The sign-in check, which opens the profile on the UI thread, starts once the outline is
  // shown, so the window's first frame never waits for a large profile to load.
  AppRoot(StateContainer& container, VersionGate startGate, QWidget* parent = nullptr,
          const OutlineShown& whenOutlineShown = {});
  ~AppRoot() override;

  const VersionGate& startGate() const { return startGate_; }
  Screen screen() const { return screen_; }
  // The screen's view: the frame while routed.
  QWidget* content() const { return content_; }

 protected:
  // Tab and Shift+Tab walk the shown screen in the order it is laid out.
  bool focusNextPrevChild(bool next) override;

 private:
  void rebuild();
  void showScreen(Screen screen, QWidget* content);

  StateContainer& container_;
  const VersionGate startGate_;
  ThemeTransition* theme_;
  Screen screen_ = Screen::startupSkeleton;
  std::string shownMinimumVersion_;
  QPointer<QWidget> content_;
  Subscription gateSubscription_;
  Subscription authSubscription_;
};

}  // namespace velmora
