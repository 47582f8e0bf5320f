#pragma once

#include "app/ui/widgets/text_link_button.h"

namespace velmora {

// "save" and "cancel" of the task detail look exactly like the shell's text buttons.
using DetailTextButton = TextLinkButton;

}  // namespace velmora
