#pragma once

#include <functional>

#include "app/core/state_container.h"

class QWidget;

namespace velmora {

// Views of one feature that another one shows: the settings window hosts the shortcut editor,
// the profile page opens the team-space dialogs and the feedback dialog. The shell fills them in
// (linkFeatures), so neither feature needs the other; one left empty is simply not offered.
struct HostedViews {
  std::function<QWidget*(StateContainer&)> shortcutsPage;
  std::function<void(QWidget* context, StateContainer&)> showJoinSpaceDialog;
  std::function<void(QWidget* context, StateContainer&)> showNewSpaceDialog;
  std::function<void(QWidget* context, StateContainer&)> showFeedbackDialog;
};

extern const Provider<HostedViews> hostedViewsProvider;

inline const HostedViews& hostedViews(StateContainer& container) { return container.read(hostedViewsProvider); }

}  // namespace velmora
