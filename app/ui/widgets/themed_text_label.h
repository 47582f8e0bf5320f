#pragma once

#include <QLabel>

#include "app/ui/widgets/elided_label.h"

namespace velmora {

// Plain text that wraps onto further lines, in a colour picked from the palette again after
// every theme change.
class ThemedTextLabel : public QLabel {
  Q_OBJECT

 public:
  ThemedTextLabel(const QString& text, const QFont& font, PaletteColor color, QWidget* parent = nullptr);

  // Another colour rule, applied at once.
  void setColor(PaletteColor color);

 private:
  void applyColor();

  PaletteColor color_;
};

}  // namespace velmora
