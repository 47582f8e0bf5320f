/*
 * Runs a control's action from the keyboard through an event filter that is a child of the control
 * and so is deleted with it.
 */
#include "app/ui/widgets/key_activation.h"

#include <QKeyEvent>

namespace velmora {

namespace {

bool isActivationKey(const QKeyEvent& key, ActivationKeys keys) {
  // Enter on the number pad carries the keypad modifier; any other modifier leaves the key to the
  // control.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return false;
  const bool space = key.key() == Qt::Key_Space;
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  switch (keys) {
    case ActivationKeys::space:
      return space;
    case ActivationKeys::enter:
      return enter;
    case ActivationKeys::spaceAndEnter:
      return space || enter;
  }
  return false;
}

class KeyActivation : public QObject {
 public:
  KeyActivation(QWidget* control, std::function<void()> act, ActivationKeys keys)
      : QObject(control), act_(std::move(act)), keys_(keys) {
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isActivationKey(*key, keys_)) return false;
    // A repeat is swallowed without acting, so a held key runs the action once and its repeats do
    // not reach the control's own handling.
    if (!key->isAutoRepeat() && act_) act_();
    return true;
  }

 private:
  std::function<void()> act_;
  ActivationKeys keys_;
};

}  // namespace

void activateByKeys(QWidget* control, std::function<void()> act, ActivationKeys keys) {
  control->setFocusPolicy(Qt::StrongFocus);
  new KeyActivation(control, std::move(act), keys);
}

}  // namespace velmora
