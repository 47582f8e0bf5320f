#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

#include "app/core/state_container.h"
#include "app/data/records/task.h"
#include "app/ui/widgets/animated_value.h"

namespace velmora {

// An insertion slot between two cards of a column: a 12 px strip while closed; open with a
// preview it grows into a faded copy of the dragged card, to show where the drop puts it.
class CardDropSlot : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClosedHeight = 12;
  static constexpr qreal kPreviewOpacity = 0.45;

  CardDropSlot(StateContainer& container, QWidget* parent = nullptr);

  // Opens (with the preview when there is one) or closes the slot, animated.
  void setOpen(bool open, std::optional<Task> preview);
  bool isOpen() const { return open_; }
  const std::optional<Task>& preview() const { return preview_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int openHeight(int width) const;

  StateContainer* container_;
  bool open_ = false;
  std::optional<Task> preview_;
  AnimatedValue<qreal> progress_;
};

// Where a team member's card is about to land: a box in the member's colour, 56 px high.
class PeerDropMarker : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 56;
  explicit PeerDropMarker(QColor color, QWidget* parent = nullptr);
  void setColor(QColor color);
  const QColor& color() const { return color_; }
  QSize sizeHint() const override { return {100, kHeight + 8}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

}  // namespace velmora
