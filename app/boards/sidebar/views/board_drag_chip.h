#pragma once

#include <QString>
#include <QWidget>

namespace velmora {

// What follows the pointer while a board is dragged: the board icon and its name on a small
// raised card.
class BoardDragChip : public QWidget {
  Q_OBJECT

 public:
  explicit BoardDragChip(QString name, QWidget* parent = nullptr);

  const QString& name() const { return name_; }
  QSize sizeHint() const override;
  // The card inside the widget, which leaves room around it for the shadows of light presets;
  // its top-left corner is the point that sits at the pointer.
  QRect cardRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
};

}  // namespace velmora
