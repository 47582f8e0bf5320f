#pragma once

#include "app/core/state_container.h"

namespace velmora {

// Raised by one whenever the prompt is answered, so that the rule runs again.
inline const StateProvider<int> feedbackPromptRefreshProvider{[](Ref&) { return 0; }};

// The prompt rule: ask once, five days after the rule first ran in this profile. Until the
// prompt is answered the first time is stored in the ui_state box; the rule runs again only
// when the refresh is raised, so time passing alone never pops the prompt up.
bool shouldAskForFeedback(Ref& ref);

inline const Provider<bool> feedbackPromptProvider{[](Ref& ref) { return shouldAskForFeedback(ref); }};

// The prompt was answered (either way): it does not ask again in this profile.
void markFeedbackAsked(StateContainer& container);

}  // namespace velmora
