#pragma once

#include "app/theme/theme_preset.h"

#include <QWidget>

namespace velmora {

// A themed box that placeholders and floating panels are made of: a fill slot, a 1-pixel
// `border` side (all round or only at the bottom), rounded corners, and optionally the panel
// shadows with the outline decoration over it. Colours are read from the palette when painting.
// With shadows the widget reaches `shadowMargins()` beyond the box on each side, so the shadow
// can be painted over whatever lies below; place it with boxRect() in mind.
class DecoratedBox : public QWidget {
  Q_OBJECT

 public:
  struct Look {
    QColor ThemePreset::*fill = &ThemePreset::panel;
    qreal radius = 0;
    bool bottomBorderOnly = false;
    bool floating = false;  // panel shadows and the outline decoration
  };

  explicit DecoratedBox(Look look, QWidget* parent = nullptr);

  // The box inside the widget (the widget's rect without the shadow margins).
  QRect boxRect() const;
  QMargins shadowMargins() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

}  // namespace velmora
