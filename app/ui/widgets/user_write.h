#pragma once

#include <functional>
#include <string>

class QWidget;

namespace velmora {

class Toast;

// Runs a write that the user started in the window (`what` names the thing: "The card").
// When the disk refuses it, the user is told over the window of `context`, in plain words and
// with the reason ("The card could not be saved. The disk is full."), and false comes back, so
// the caller keeps what was typed in its field. Errors that are no write failure go on as they
// were.
bool saveOrTell(QWidget* context, const std::string& what, const std::function<void()>& write);

// The message of the last failed write over the window of `context`, if it still shows.
Toast* notSavedToast(QWidget* context);

}  // namespace velmora
