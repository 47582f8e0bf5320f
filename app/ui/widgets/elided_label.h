#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/ui/widgets/palette_color.h"

namespace velmora {

// One line of text in a palette colour, picked at every paint, that ends in an ellipsis when it
// does not fit. By default it takes the free width; `fixedWidth` makes it as wide as its text.
class ElidedLabel : public QWidget {
  Q_OBJECT

 public:
  ElidedLabel(const QFont& font, PaletteColor color, bool fixedWidth = false,
              QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  PaletteColor color_;
  bool fixedWidth_;
};

}  // namespace velmora
