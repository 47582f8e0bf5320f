/*
 * Converts Qt key events into the plain record that shortcut matching works on, and tells whether
 * the focused object is taking text. shortcutKeyEventOf combines the physical key from key_ids
 * with the logical key and label computed here, all from the same event.
 */
#include "app/model/shortcuts/qt_key_events.h"

#include <QChar>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include "app/model/shortcuts/key_ids.h"

namespace velmora {
namespace {

// Qt keys below this are Unicode code points (upper case for letters); above are named keys.
constexpr int kFirstNamedQtKey = 0x01000000;

// Zero and negative values are not characters, so they pass through logicalKeyOf unchanged.
bool isCharacterKey(int qtKey) { return qtKey > 0 && qtKey < kFirstNamedQtKey; }

}  // namespace

std::int64_t logicalKeyOf(int qtKey) {
  // Key_A is 0x41 and becomes 97, the same code that charCodeOfLabel gives for the label "A".
  if (isCharacterKey(qtKey)) return QChar::toLower(static_cast<char32_t>(qtKey));
  return qtKey;
}

std::string logicalLabelOf(int qtKey) {
  // A blank is no label to show; the space bar goes by its name.
  if (isCharacterKey(qtKey) && !QChar::isSpace(static_cast<char32_t>(qtKey))) {
    const char32_t upper = QChar::toUpper(static_cast<char32_t>(qtKey));
    // Built from UCS-4 because a code point above 0xFFFF does not fit in one QChar.
    return QString::fromUcs4(&upper, 1).toStdString();
  }
  return QKeySequence(qtKey).toString(QKeySequence::PortableText).toStdString();
}

ShortcutKeyEvent shortcutKeyEventOf(const QKeyEvent& event) {
  ShortcutKeyEvent result;
  // Any event type other than a release counts as a press.
  if (event.type() == QEvent::KeyRelease) {
    result.kind = KeyEventKind::up;
  } else {
    result.kind = event.isAutoRepeat() ? KeyEventKind::repeat : KeyEventKind::down;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  result.physicalKey = physicalKeyOf(event.nativeScanCode(), event.key(),
                                     modifiers.testFlag(Qt::KeypadModifier));
  result.logicalKey = logicalKeyOf(event.key());
  result.logicalLabel = logicalLabelOf(event.key());
  result.modifiers.meta = modifiers.testFlag(Qt::MetaModifier);
  result.modifiers.ctrl = modifiers.testFlag(Qt::ControlModifier);
  result.modifiers.alt = modifiers.testFlag(Qt::AltModifier);
  result.modifiers.shift = modifiers.testFlag(Qt::ShiftModifier);
  return result;
}

bool isTextFieldFocused() {
  QObject* focus = QGuiApplication::focusObject();
  if (focus == nullptr) return false;
  // The query is answered synchronously. An object that ignores it leaves both values invalid,
  // which read as false, so it does not count as a text field.
  QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImReadOnly);
  QCoreApplication::sendEvent(focus, &query);
  return query.value(Qt::ImEnabled).toBool() && !query.value(Qt::ImReadOnly).toBool();
}

}  // namespace velmora
