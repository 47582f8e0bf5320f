#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "app/canvas/panels/node_property_values.h"
#include "app/canvas/panels/views/property_slider.h"
#include "app/data/records/mind_map_node.h"
#include "app/ui/icons.h"

class QHBoxLayout;
class QScrollArea;

namespace velmora {

class InspectorAction;
class InspectorStepper;
class NodeInspectorStrip;

// The strip of controls for the one selected node: corners, border or line width, font size,
// size, rotation, fitting, its picture and deletion. It stores nothing itself: every control
// hands a changed copy of the node to `onInspectorChange`, and the canvas gives the stored node
// back. The row scrolls sideways when the strip is too narrow, by its bar, the wheel or a drag;
// while the row fits, the bar's room stays empty, so the panel keeps its height as it resizes.
class NodeInspector : public QWidget {
  Q_OBJECT

 public:
  enum class Action { fitText, addImage, removeImage, remove };

  static constexpr qreal kRadius = 10;
  static constexpr int kRowSpace = 8;
  static constexpr int kScrollBarHeight = 4;

  struct Inputs {
    MindMapNode node;
    std::function<void(const MindMapNode&)> onInspectorChange{};
    std::function<void()> onInspectorDelete{};
    std::function<void()> onAddImage{};
    std::function<void()> onSliderStart{};
    std::function<void()> onSliderEnd{};
  };

  explicit NodeInspector(Inputs inputs, QWidget* parent = nullptr);

  void setInputs(Inputs inputs);
  // The panel's own width; the widget is wider by the room its shadows need.
  void setPanelWidth(int width);
  QRect panelRect() const;

  // The controls shown for the node; null for one the node's kind does not have.
  InspectorSlider* slider(InspectorField field) const;
  InspectorStepper* stepper(InspectorField field) const;
  InspectorAction* action(Action action) const;
  // The captions of the rows, in order.
  QStringList captions() const;
  QScrollArea* scrollArea() const { return scroll_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // What decides which rows and actions there are.
  struct Kind {
    bool pen = false;
    bool image = false;
    friend bool operator==(const Kind&, const Kind&) = default;
  };
  static Kind kindOf(const MindMapNode& node);
  void buildRows();
  void refreshValues();
  void refreshScrollBarLook();
  InspectorSlider::Inputs sliderInputs(InspectorField field, int width);
  void addSlider(const QString& caption, InspectorField field, int width);
  void addAction(Action which, const icons::Icon& icon, const QString& label, std::function<void()> onTap,
                 bool danger = false);
  void change(const MindMapNode& node);

  Inputs inputs_;
  Kind builtKind_;
  int panelWidth_ = 600;
  QScrollArea* scroll_;
  NodeInspectorStrip* strip_;
  QHBoxLayout* row_;
  std::map<InspectorField, InspectorSlider*> sliders_;
  std::map<InspectorField, InspectorStepper*> steppers_;
  std::map<Action, InspectorAction*> actions_;
  QStringList captions_;
  std::optional<bool> barLookScrolls_;
};

}  // namespace velmora
