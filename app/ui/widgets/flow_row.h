#pragma once

#include <QList>
#include <QWidget>

namespace velmora {

// Lays its items left to right at their own size, `gap` apart, and wraps onto further lines
// (also `gap` apart) where the width ends. Its height follows from its width.
class FlowRow : public QWidget {
  Q_OBJECT

 public:
  explicit FlowRow(int gap, QWidget* parent = nullptr);

  // Takes the item over and places it after the others.
  void addItem(QWidget* item);
  // Removes every item; each is deleted at the next turn of the event loop.
  void clearItems();
  const QList<QWidget*>& items() const { return items_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The height the items take at `width`; places them when `apply` is set.
  int place(int width, bool apply) const;

  int gap_;
  QList<QWidget*> items_;
};

}  // namespace velmora
