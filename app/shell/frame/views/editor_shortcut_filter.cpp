/*
 * Watches key presses across the application, so that shortcuts can win over a focused text field.
 * A press with Ctrl, Alt or Win is matched against the global scope first, then left to the field
 * if it is a usual editing key, then matched against the page scopes. Returning true keeps the key
 * from the field.
 */
#include "app/shell/frame/views/editor_shortcut_filter.h"

#include <QApplication>
#include <QKeyEvent>

#include <optional>

#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/model/shortcuts/qt_key_events.h"

namespace velmora {
namespace {

// These keys win over a page shortcut on the same combination, but not over a global one, which is
// tried earlier.
bool isTextEditingKey(const QKeyEvent& event) {
  for (const QKeySequence::StandardKey key : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                              QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll}) {
    if (event.matches(key)) return true;
  }
  return false;
}

}  // namespace

EditorShortcutFilter::EditorShortcutFilter(StateContainer& container, QWidget& window, RunGlobal runGlobal)
    : QObject(&window), container_(container), window_(&window), runGlobal_(std::move(runGlobal)) {
  qApp->installEventFilter(this);
}

EditorShortcutFilter::~EditorShortcutFilter() { qApp->removeEventFilter(this); }

bool EditorShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !window_) return false;
  // Only the first delivery, to the focused editor itself, and only in this window.
  QWidget* focus = QApplication::focusWidget();
  if (watched != focus || !focus || focus->window() != window_->window() || !isTextFieldFocused()) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (!(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
  if (const std::optional<std::string> action = matchShortcut(container_, ShortcutScope::global, key)) {
    // When the callback does not run the action, the key goes on to the checks below.
    if (runGlobal_(*action)) return true;
  }
  if (isTextEditingKey(key)) return false;
  for (const ShortcutScope scope : {ShortcutScope::home, ShortcutScope::tasks, ShortcutScope::brainstorm}) {
    if (!matchShortcut(container_, scope, key)) continue;
    // The screen around the editor hears it as if the editor had passed it on.
    if (QWidget* around = focus->parentWidget()) {
      QKeyEvent passed(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                       key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count());
      // Delivered before the call returns, so a local event will do. Its receiver is not the
      // focused widget, so this filter lets it through.
      QCoreApplication::sendEvent(around, &passed);
    }
    // The first matching scope ends the search, whether or not the receiver accepted the event.
    return true;
  }
  return false;
}

}  // namespace velmora
