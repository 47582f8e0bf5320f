/*
 * Keeps text that is pasted, dropped or inserted from a menu plain and within a length cap. A
 * widget field gets a guard, an event filter owned by the field, which works on it through a few
 * callbacks, so the same guard serves line edits and both kinds of text edit. A graphics text item
 * has its events passed to a function instead, which does the same work and tells whether the
 * event is used up. Both ways first count the room left under the cap, then send the clipboard or
 * drop data through one cleaning function before inserting.
 */
#include "app/ui/widgets/plain_text_input.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <memory>

namespace velmora {

qsizetype textCapOf(TextShape shape) { return shape == TextShape::oneLine ? kOneLineTextCap : kLinesTextCap; }

// Returns at most `room` UTF-16 units, and nothing for null data, data without text or no room. As
// one line, "a\r\nb\n" loses its last break and becomes "a b"; with a room of 2 it is cut to "a"
// and a blank.
QString insertablePlainText(const QMimeData* data, qsizetype room, TextShape shape) {
  if (!data || room <= 0 || !data->hasText()) return {};
  const QString text = data->text();
  qsizetype end = text.size();
  if (shape == TextShape::oneLine) {
    // A copied line usually ends in its line break, which must not become a trailing blank.
    while (end > 0 && (text[end - 1] == u'\n' || text[end - 1] == u'\r')) --end;
  }
  QString out;
  out.reserve(std::min(room, end));
  for (qsizetype i = 0; i < end && out.size() < room; ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      // A carriage return and line feed pair is one break, so the second half is skipped.
      if (c == u'\r' && i + 1 < end && text[i + 1] == u'\n') ++i;
      out += shape == TextShape::oneLine ? u' ' : u'\n';
    } else if (c == u'\t') {
      out += shape == TextShape::oneLine ? u' ' : u'\t';
    } else if (c.isHighSurrogate()) {
      if (i + 1 < end && text[i + 1].isLowSurrogate()) {
        // A surrogate pair goes in whole or not at all: with room for 3 and two letters already
        // out, the text ends at 2. Half a pair standing alone is skipped.
        if (out.size() + 2 > room) break;
        out += c;
        out += text[++i];
      }
    } else if (!c.isLowSurrogate() && c.category() != QChar::Other_Control && c != QChar::ObjectReplacementCharacter) {
      // Control characters are dropped, and so is the object replacement character, which stands
      // for an embedded object such as an image and means nothing in plain text.
      out += c;
    }
  }
  return out;
}

namespace {

// The data stays the clipboard's, so callers read it at once and neither keep nor delete it.
QMimeData* systemClipboard(QClipboard::Mode mode) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? const_cast<QMimeData*>(clipboard->mimeData(mode)) : nullptr;
}

// Pasting by the middle button exists only where the platform has a selection clipboard; elsewhere
// the release goes on to the field.
bool pastesSelection(Qt::MouseButton button) {
  return button == Qt::MiddleButton && QGuiApplication::clipboard() &&
         QGuiApplication::clipboard()->supportsSelection();
}

// What the guard needs of one kind of field.
struct FieldAccess {
  std::function<bool()> editable;
  std::function<qsizetype()> roomLeft;  // the cap minus the text that stays after the insert
  std::function<void(const QString&)> insert;
  std::function<void(QPoint)> placeCursor;  // a point of the widget that gets the pointer
  std::function<QMenu*()> standardMenu;
};

// A document counts its final paragraph separator as a character, hence the 1 taken off. Selected
// text will be replaced, so it frees room: cap 100, length 95 and 10 selected leave 15. The result
// is negative when the text is already over the cap, which the cleaning function treats as no
// room.
qsizetype roomInDocument(const QTextDocument& document, const QTextCursor& cursor, qsizetype cap) {
  const qsizetype length = std::max(0, document.characterCount() - 1);
  return cap - (length - (cursor.selectionEnd() - cursor.selectionStart()));
}

// Takes every way text can come into a widget field and lets only plain, capped text through.
// It watches the field and, for the text edits, their viewport (which gets the pointer, the
// drops and the context menu).
class PlainTextGuard : public QObject {
 public:
  PlainTextGuard(QWidget* field, QWidget* pointerTarget, TextShape shape, FieldAccess access)
      : QObject(field), pointerTarget_(pointerTarget), shape_(shape), access_(std::move(access)) {
    field->installEventFilter(this);
    if (pointerTarget != field) pointerTarget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The field is asked nothing for other events: the viewport still gets some while the
    // field is being destroyed.
    if (!takesText(event->type()) || resending_ || !access_.editable()) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
        // The event is used up even when nothing could be inserted, otherwise the field's own
        // paste would run.
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
        insertFrom(systemClipboard(QClipboard::Clipboard));
        return true;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        if (watched != pointerTarget_) return false;
        auto* drag = static_cast<QDropEvent*>(event);
        // A drag with text goes on to the field, which shows its drop cursor; the cleaning waits
        // for the drop.
        if (drag->mimeData() && drag->mimeData()->hasText()) return false;
        drag->ignore();  // nothing but text is taken, so the pointer says so
        return true;
      }
      case QEvent::Drop:
        if (watched != pointerTarget_) return false;
        resendDrop(static_cast<QDropEvent*>(event));
        return true;
      case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != pointerTarget_ || !pastesSelection(mouse->button())) return false;
        // The cursor moves first, because the text goes in where it stands and the room is counted
        // from its selection.
        access_.placeCursor(mouse->position().toPoint());
        insertFrom(systemClipboard(QClipboard::Selection));
        return true;
      }
      case QEvent::ContextMenu:
        showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      default:
        return false;
    }
  }

 private:
  static bool takesText(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::DragEnter || type == QEvent::DragMove ||
           type == QEvent::Drop || type == QEvent::MouseButtonRelease || type == QEvent::ContextMenu;
  }
  void insertFrom(const QMimeData* data) {
    const QString text = insertablePlainText(data, access_.roomLeft(), shape_);
    // Inserting an empty text would still delete the selection, so unusable data must leave the
    // field alone.
    if (!text.isEmpty()) access_.insert(text);
  }

  // The field's own drop handling (drop cursor, moving text dragged within the field) runs on a
  // copy of the event that carries the plain, capped text alone.
  void resendDrop(QDropEvent* drop) {
    QMimeData plain;
    plain.setText(insertablePlainText(drop->mimeData(), access_.roomLeft(), shape_));
    if (plain.text().isEmpty()) {
      drop->ignore();
      return;
    }
    // The copy points at `plain` on this stack frame, which is enough because sendEvent returns
    // only after the field has handled it.
    QDropEvent copy(drop->position(), drop->possibleActions(), &plain, drop->buttons(), drop->modifiers());
    resending_ = true;
    QCoreApplication::sendEvent(pointerTarget_, &copy);
    resending_ = false;
    // The outcome goes back to the real event, so the drag's source learns whether the text was
    // taken and whether by copy or move.
    drop->setDropAction(copy.dropAction());
    drop->setAccepted(copy.isAccepted());
  }

  void showMenu(QPoint globalPos) {
    // The field hands over a new menu on each call, so it is deleted here after use.
    std::unique_ptr<QMenu> menu(access_.standardMenu());
    if (!menu) return;
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
      // Cuts the paste action off from the field's own slot, which would insert the clipboard
      // uncleaned, before connecting the guarded paste. A menu without an action of that name is
      // shown as it is.
      QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
      // The menu runs its own event loop, in which the field, and the guard with it, may be
      // deleted.
      const QPointer<PlainTextGuard> self(this);
      QObject::connect(paste, &QAction::triggered, this, [self] {
        if (self) self->insertFrom(systemClipboard(QClipboard::Clipboard));
      });
    }
    menu->exec(globalPos);
  }

  QWidget* pointerTarget_;
  TextShape shape_;
  FieldAccess access_;
  // Set while the cleaned drop is being sent: that event passes this filter too, and without the
  // flag it would be cleaned and sent again without end.
  bool resending_ = false;
};

// Both text edits offer these calls under the same names, so a template covers them. The callbacks
// hold a bare field pointer, which works because the guard that keeps them is the field's child.
template <typename Edit>
FieldAccess textEditAccess(Edit* field, qsizetype cap) {
  return FieldAccess{
      .editable = [field] { return !field->isReadOnly(); },
      .roomLeft = [field, cap] { return roomInDocument(*field->document(), field->textCursor(), cap); },
      .insert =
          [field](const QString& text) {
            // textCursor() gives a copy, so the moved cursor has to be set back on the field.
            QTextCursor cursor = field->textCursor();
            cursor.insertText(text);
            field->setTextCursor(cursor);
            field->ensureCursorVisible();
          },
      .placeCursor = [field](QPoint point) { field->setTextCursor(field->cursorForPosition(point)); },
      .standardMenu = [field] { return field->createStandardContextMenu(); },
  };
}

}  // namespace

void keepTextFieldPlain(QLineEdit* field) {
  // The field's own limit covers typed text as well, and the room is counted from it at each
  // insert, so a limit changed later is followed.
  field->setMaxLength(static_cast<int>(kOneLineTextCap));
  new PlainTextGuard(field, field, TextShape::oneLine,
                     FieldAccess{
                         .editable = [field] { return !field->isReadOnly(); },
                         .roomLeft = [field] { return field->maxLength() - (field->text().size() - field->selectedText().size()); },
                         .insert = [field](const QString& text) { field->insert(text); },
                         .placeCursor = [field](QPoint point) { field->setCursorPosition(field->cursorPositionAt(point)); },
                         .standardMenu = [field] { return field->createStandardContextMenu(); },
                     });
}

void keepTextFieldPlain(QTextEdit* field, TextShape shape) {
  // Only QTextEdit can take rich text; the plain edit below needs no such switch.
  field->setAcceptRichText(false);
  new PlainTextGuard(field, field->viewport(), shape, textEditAccess(field, textCapOf(shape)));
}

void keepTextFieldPlain(QPlainTextEdit* field, TextShape shape) {
  new PlainTextGuard(field, field->viewport(), shape, textEditAccess(field, textCapOf(shape)));
}

namespace {

void insertIntoItem(QGraphicsTextItem& item, const QMimeData* data, TextShape shape) {
  QTextCursor cursor = item.textCursor();
  const QString text = insertablePlainText(data, roomInDocument(*item.document(), cursor, textCapOf(shape)), shape);
  if (text.isEmpty()) return;
  cursor.insertText(text);
  item.setTextCursor(cursor);
}

void placeItemCursor(QGraphicsTextItem& item, QPointF point) {
  // A fuzzy hit finds the nearest position when the point lies beside the text; a negative result
  // leaves the cursor where it was. Setting the position also drops the selection, so text
  // inserted afterwards does not replace it.
  const int position = item.document()->documentLayout()->hitTest(point, Qt::FuzzyHit);
  if (position < 0) return;
  QTextCursor cursor = item.textCursor();
  cursor.setPosition(position);
  item.setTextCursor(cursor);
}

// The item's own menu would paste through its rich-text path, so it gets this one instead.
void showItemMenu(QGraphicsTextItem& item, QPoint globalPos, TextShape shape) {
  QMenu menu;
  const QTextCursor cursor = item.textCursor();
  const bool selected = cursor.hasSelection();
  QAction* cut = menu.addAction(QObject::tr("Cu&t"));
  cut->setEnabled(selected);
  QAction* copy = menu.addAction(QObject::tr("&Copy"));
  copy->setEnabled(selected);
  const QMimeData* clipboard = systemClipboard(QClipboard::Clipboard);
  QAction* paste = menu.addAction(QObject::tr("&Paste"));
  paste->setEnabled(clipboard && clipboard->hasText());
  menu.addSeparator();
  QAction* selectAll = menu.addAction(QObject::tr("Select All"));
  QAction* chosen = menu.exec(globalPos);
  // Read again, since the text or selection may have changed while the menu was open. A dismissed
  // menu gives a null choice, which matches no branch below.
  QTextCursor now = item.textCursor();
  if ((chosen == cut || chosen == copy) && QGuiApplication::clipboard()) {
    // A document's selected text separates paragraphs with its own character, which other programs
    // would not take for a line break.
    QGuiApplication::clipboard()->setText(now.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    if (chosen == cut) {
      now.removeSelectedText();
      item.setTextCursor(now);
    }
  } else if (chosen == paste) {
    // The clipboard is fetched anew, because the data seen before the menu opened may be gone by
    // now.
    insertIntoItem(item, systemClipboard(QClipboard::Clipboard), shape);
  } else if (chosen == selectAll) {
    now.select(QTextCursor::Document);
    item.setTextCursor(now);
  }
}

}  // namespace

// True means the event is used up and the item's default handling must not run, as that could
// insert rich text; false leaves the event to the item. An item that is not editable gets all its
// events back.
bool handlePlainTextInput(QGraphicsTextItem& item, QEvent* event, TextShape shape) {
  if (!(item.textInteractionFlags() & Qt::TextEditable)) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
      insertIntoItem(item, systemClipboard(QClipboard::Clipboard), shape);
      event->accept();
      return true;
    case QEvent::GraphicsSceneDragEnter:
    case QEvent::GraphicsSceneDragMove: {
      auto* drag = static_cast<QGraphicsSceneDragDropEvent*>(event);
      const bool text = drag->mimeData() && drag->mimeData()->hasText();
      drag->setAccepted(text);
      if (text) {
        // Offered as a copy, so the source keeps its text; the cursor follows the pointer to show
        // where the drop would land.
        drag->setDropAction(Qt::CopyAction);
        placeItemCursor(item, drag->pos());
      }
      // A refused drag is used up too, so the item cannot accept it after all.
      return true;
    }
    case QEvent::GraphicsSceneDragLeave:
      return true;
    case QEvent::GraphicsSceneDrop: {
      auto* drop = static_cast<QGraphicsSceneDragDropEvent*>(event);
      placeItemCursor(item, drop->pos());
      insertIntoItem(item, drop->mimeData(), shape);
      // Reported as a copy even when the cap cut the text short, so the source is not led to
      // remove what did not fit.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      return true;
    }
    case QEvent::GraphicsSceneMouseRelease: {
      auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
      if (!pastesSelection(mouse->button())) return false;
      placeItemCursor(item, mouse->pos());
      insertIntoItem(item, systemClipboard(QClipboard::Selection), shape);
      return true;
    }
    case QEvent::GraphicsSceneContextMenu:
      showItemMenu(item, static_cast<QGraphicsSceneContextMenuEvent*>(event)->screenPos(), shape);
      return true;
    default:
      return false;
  }
}

}  // namespace velmora
