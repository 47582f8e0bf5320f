#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "app/core/state_container.h"
#include "app/ui/icons.h"
#include "app/ui/widgets/animated_value.h"

namespace velmora {

// One icon button of the canvas toolbar. Its tooltip names the action and, when the action has
// a key binding, the binding in force, so it follows the shortcut settings. A disabled button
// keeps the plain cursor and ignores clicks.
class ToolbarButton : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 32;
  static constexpr int kTransitionMs = 150;

  struct Inputs {
    icons::Icon icon;
    std::function<void()> onPress{};
    std::string label{};
    bool enabled = true;
    std::optional<std::string> shortcutId{};
    bool active = false;
  };

  ToolbarButton(StateContainer& container, Inputs inputs, QWidget* parent = nullptr);

  const Inputs& inputs() const { return inputs_; }
  // The inputs of the next rebuild; the hovered flag is the button's own.
  void setInputs(Inputs inputs);
  bool isHovered() const { return hovered_; }
  QSize sizeHint() const override { return {kSize, kSize}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void refresh();
  QColor targetBackground() const;

  StateContainer& container_;
  Inputs inputs_;
  bool hovered_ = false;
  AnimatedValue<QColor> background_;
  Subscription bindingsSubscription_;
};

}  // namespace velmora
