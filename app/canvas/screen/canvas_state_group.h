#pragma once

#include <utility>

#include <QObject>

namespace velmora {

class BrainstormCanvasState;

// One group of the canvas screen's state (the view, the selection, the pen, …). Its operations
// mark it changed; the state's update() then emits changed() of each group it touched, before
// the page's single repaint signal, so a part of the page can listen to just the group it shows.
class CanvasStateGroup : public QObject {
  Q_OBJECT

 public:
  explicit CanvasStateGroup(QObject* parent = nullptr) : QObject(parent) {}

  // Whether the update that ran last (or runs now, while its signals go out) changed this group.
  bool changedInLastUpdate() const { return changedInLastUpdate_; }
  // Changed by an operation since the last update's signals: a change made outside an update,
  // which the next update signals.
  bool hasPendingChange() const { return pending_; }

 signals:
  void changed();

 protected:
  void markChanged() { pending_ = true; }
  // Takes the value, and marks the group changed when it differs from the one before.
  template <class T, class U>
  void assign(T& field, U&& value) {
    const bool differs = !(field == value);
    field = std::forward<U>(value);
    if (differs) markChanged();
  }

 private:
  friend class BrainstormCanvasState;
  // Called by the state after each update, for every group before any signal goes out: the
  // pending mark becomes changedInLastUpdate(). Returns it.
  bool settle();

  bool pending_ = false;
  bool changedInLastUpdate_ = false;
};

}  // namespace velmora
