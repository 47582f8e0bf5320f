#include "app/canvas/nodes/views/node_label_editor.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "app/canvas/nodes/views/node_view.h"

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

void NodeLabelEditor::focusOutEvent(QFocusEvent* event) {
  QGraphicsTextItem::focusOutEvent(event);
  view_.finishNodeEditing();
}

}  // namespace velmora
