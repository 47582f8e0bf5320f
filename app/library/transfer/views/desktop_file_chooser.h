#pragma once

namespace velmora {

// Lets export and import ask through the desktop's own save and open dialogs. Called once at
// start-up; tests leave the chooser to their own answers.
void useDesktopFileDialogs();

}  // namespace velmora
