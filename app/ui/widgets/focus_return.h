#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace velmora {

// Remembers who had the keyboard focus when a dialog, menu or popover opened, so that closing it
// (by Escape, cancel or save) gives the keys back to the page under it: to the control that
// opened it, or, when that is gone or hidden, to its nearest ancestor still shown. A control
// that only took the focus from the click that opened it gives way to what had the keys before
// that click (the page under it), while that is still shown.
class FocusReturn {
 public:
  // Takes the focus widget of the moment (none: nothing is given back).
  FocusReturn();

  // Gives the focus back, unless it already sits outside `closing` (a save that moved it on, to
  // a new node's editor say, keeps its choice). Call it while `closing` still holds the focus.
  void giveBack(const QWidget* closing) const;

  QWidget* opener() const;

 private:
  std::vector<QPointer<QWidget>> chain_;
  QPointer<QWidget> beforeClick_;
};

}  // namespace velmora
