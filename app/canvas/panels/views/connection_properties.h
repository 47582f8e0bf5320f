#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/canvas/nodes/connection_route.h"
#include "app/core/state_container.h"
#include "app/data/records/mind_map_node.h"

class QLabel;

namespace velmora {

class ColorButton;
class InspectorAction;

// The panel over the canvas while a connection is selected: which ends it joins, its colour and
// its deletion. It keeps no state; the canvas hands in the connection and the nodes at every
// rebuild, and stores what the panel reports.
class ConnectionInspector : public QWidget {
  Q_OBJECT

 public:
  struct Inputs {
    ConnectionRoute route{};
    std::vector<MindMapNode> nodes{};
    std::function<void()> onDelete{};
    std::function<void(std::int64_t)> onColour{};
  };

  ConnectionInspector(StateContainer& container, Inputs inputs, QWidget* parent = nullptr);

  void setInputs(Inputs inputs);
  // The panel inside the widget, which also holds the room its shadows need.
  QRect panelRect() const;
  QString sourceText() const;
  QString targetText() const;
  ColorButton* colorButton() const { return colorButton_; }
  InspectorAction* deleteAction() const { return deleteAction_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  Inputs inputs_;
  QLabel* caption_;
  QLabel* source_;
  QLabel* target_;
  ColorButton* colorButton_;
  InspectorAction* deleteAction_;
};

}  // namespace velmora
