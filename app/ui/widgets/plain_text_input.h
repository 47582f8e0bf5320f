#pragma once

#include <QString>

class QEvent;
class QGraphicsTextItem;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QTextEdit;

namespace velmora {

// What a text field holds: one line (titles, names, search) or several (descriptions,
// comments, node labels).
enum class TextShape { oneLine, lines };

// The longest text a field takes. Real titles and names are a few dozen characters and real
// descriptions a few pages; anything longer on the clipboard is a mistake, and cutting it keeps
// the field from laying out megabytes on the UI thread.
inline constexpr qsizetype kOneLineTextCap = 1000;
inline constexpr qsizetype kLinesTextCap = 20000;

qsizetype textCapOf(TextShape shape);

// The text a field takes from a clipboard or a drop: the plain text only (never HTML, images or
// other rich forms, which would be laid out first), without control characters other than line
// breaks and tabs, line breaks folded to spaces for one line, and at most `room` characters
// (never half of a surrogate pair).
QString insertablePlainText(const QMimeData* data, qsizetype room, TextShape shape);

// Makes a field take plain text only, at most `textCapOf(shape)` characters in all: pastes by
// key, by the context menu and by a middle click, and drops, insert `insertablePlainText`.
// A one-line field also stops typing at the cap.
void keepTextFieldPlain(QLineEdit* field);
void keepTextFieldPlain(QTextEdit* field, TextShape shape = TextShape::lines);
void keepTextFieldPlain(QPlainTextEdit* field, TextShape shape = TextShape::lines);

// The same for an editable text item of a scene, which takes no event filter: its `sceneEvent`
// hands every event here first. True when the event was a paste, a drop or a context menu and
// has been handled.
bool handlePlainTextInput(QGraphicsTextItem& item, QEvent* event, TextShape shape);

}  // namespace velmora
