#pragma once

#include <QGraphicsTextItem>

namespace velmora {

class NodeView;

// The inline label editor inside a node's body: multi-line, Enter breaks the line, Tab leaves it; losing the
// focus ends the edit.
class NodeLabelEditor : public QGraphicsTextItem {
  Q_OBJECT

 public:
  explicit NodeLabelEditor(NodeView& view);

  void setTextWidthCentred(double width);

 protected:
  bool sceneEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  NodeView& view_;
};

}  // namespace velmora
