#pragma once

#include <exception>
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

// For a write failure that no view caught (a click whose change the disk refused): tells the
// user over the window of `context` that "The change could not be saved" and why, logs it as a
// warning, and returns true. False, and nothing told, for an error that is no write failure.
bool tellUnsavedChange(QWidget* context, const std::exception& error);

// The message of the last failed write over the window of `context`, if it still shows.
Toast* notSavedToast(QWidget* context);

}  // namespace velmora
