#pragma once

#include <QFont>
#include <QLabel>

#include "app/ui/widgets/palette_color.h"

namespace velmora {

// A plain text in a palette colour, picked again after every theme change.
class SlotLabel : public QLabel {
  Q_OBJECT

 public:
  SlotLabel(const QString& text, QFont font, PaletteColor color, QWidget* parent = nullptr);
  void setColorRole(PaletteColor color);
  QColor color() const;

 private:
  void applyColor();
  PaletteColor color_;
};

// A SlotLabel that wraps onto further lines.
SlotLabel* wrappedText(const QString& text, QFont font, PaletteColor color);

}  // namespace velmora
