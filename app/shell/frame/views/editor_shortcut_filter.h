#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

namespace velmora {

class StateContainer;

// Lets the shortcut registry's Ctrl, Alt and Win combinations win over the text field or editor
// that has the focus anywhere in one window: a global one acts before the editor sees the key,
// and one of a screen goes to the screen around the editor instead of to it, so no editor's own
// binding (Ctrl+K deleting to the end of the line, Alt+Q typing a "q") changes text for a key
// the registry owns. The editing keys that mean the same thing on text (copy, cut, paste, undo,
// redo, select all) stay with the editor.
class EditorShortcutFilter : public QObject {
 public:
  using RunGlobal = std::function<bool(const std::string& action)>;

  EditorShortcutFilter(StateContainer& container, QWidget& window, RunGlobal runGlobal);
  ~EditorShortcutFilter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  StateContainer& container_;
  QPointer<QWidget> window_;
  RunGlobal runGlobal_;
};

}  // namespace velmora
