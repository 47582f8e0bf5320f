#pragma once

#include <QColor>
#include <QWidget>

#include "app/core/state_container.h"

namespace velmora {

class ColorButton;
class ElidedLabel;

// One colour of the custom palette: label and description, the colour button, and the colour
// as hex text. A picked colour is reported through `changed`; the editor then sets it back.
class CustomColorRow : public QWidget {
  Q_OBJECT

 public:
  CustomColorRow(StateContainer& container, const QString& label, const QString& description, QColor color,
                 QWidget* parent = nullptr);

  void setColor(const QColor& color);
  const QColor& color() const { return color_; }
  ColorButton* colorButton() const { return button_; }
  QString hexText() const;

 signals:
  void changed(const QColor& color);

 private:
  QColor color_;
  ColorButton* button_;
  ElidedLabel* hex_;
};

}  // namespace velmora
