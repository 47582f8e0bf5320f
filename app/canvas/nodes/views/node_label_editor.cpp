#include "app/canvas/nodes/views/node_label_editor.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "app/canvas/nodes/views/node_view.h"
#include "app/ui/widgets/focus_order.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {

NodeLabelEditor::NodeLabelEditor(NodeView& view) : QGraphicsTextItem(&view), view_(view) {
  setTextInteractionFlags(Qt::TextEditorInteraction);
  document()->setDocumentMargin(0);
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document()->setDefaultTextOption(option);
  setZValue(4);
}

void NodeLabelEditor::setTextWidthCentred(double width) {
  if (textWidth() != width) setTextWidth(width);
}

bool NodeLabelEditor::sceneEvent(QEvent* event) {
  // Pasted and dropped text arrives as plain, capped text: the item's own paste would lay out
  // whatever rich form the clipboard offers first.
  if (handlePlainTextInput(*this, event, TextShape::lines)) return true;
  // A label holds no tabs: the text item would type Tab and Shift+Tab into it before any key
  // handler sees them. They end the edit and move the keys on from the canvas, as from any
  // other control; left to the view, they would stay on the canvas without its mark.
  if (event->type() == QEvent::KeyPress) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
      const bool forward = keyEvent->key() == Qt::Key_Tab && !(keyEvent->modifiers() & Qt::ShiftModifier);
      QWidget* window = scene() && !scene()->views().isEmpty() ? scene()->views().front()->window() : nullptr;
      clearFocus();
      if (window) moveFocusInScreenOrder(window, forward);
      event->accept();
      return true;
    }
  }
  return QGraphicsTextItem::sceneEvent(event);
}

void NodeLabelEditor::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Ends the edit as a click elsewhere does; passed on, the canvas also clears its selection.
    clearFocus();
    event->ignore();
    return;
  }

  QGraphicsTextItem::keyPressEvent(event);
}

void NodeLabelEditor::focusOutEvent(QFocusEvent* event) {
  QGraphicsTextItem::focusOutEvent(event);
  view_.finishNodeEditing();
}

}  // namespace velmora
