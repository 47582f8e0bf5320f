#pragma once

#include <functional>

#include "app/core/state_container.h"
#include "app/data/records/category.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

class ColorButton;

// One category in the event dialog: its colour swatch and name, the close icon while hovered.
// Selected, it is tinted in its colour with a 2 px border.
class CategoryChip : public HoverAwareWidget {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void()> select;
    std::function<void(std::int64_t colorIndex)> recolor;
    std::function<void()> remove;
    std::function<void(bool hovered)> hover;
  };

  CategoryChip(StateContainer& container, Category category, bool selected, Actions actions, QWidget* parent = nullptr);

  const Category& category() const { return category_; }
  bool isSelected() const { return selected_; }
  ColorButton* colorButton() const { return colorButton_; }
  QRect closeIconRect() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverChanged() override;

 private:
  Category category_;
  bool selected_;
  Actions actions_;
  ColorButton* colorButton_;
};

}  // namespace velmora
