#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "app/core/state_container.h"

namespace velmora {

class ContrastRow;
class CustomColorRow;
class EditorButton;
class PalettePreview;

// Builds the user's own palette from a page, a card and a text colour, shows how readable it
// is and a preview, and stores it with "Save and use". It starts from the stored colours (or
// the dark defaults) once and then keeps its own colours until it is closed.
class CustomColorsEditor : public QWidget {
  Q_OBJECT

 public:
  struct Colors {
    QColor page;
    QColor card;
    QColor text;
  };
  static Colors defaultColors();

  CustomColorsEditor(StateContainer& container, const std::optional<std::string>& storedColors, QColor accent,
                     QWidget* parent = nullptr);

  const Colors& colors() const { return colors_; }
  void setAccent(const QColor& accent);

  CustomColorRow* pageRow() const { return rows_[0]; }
  CustomColorRow* cardRow() const { return rows_[1]; }
  CustomColorRow* textRow() const { return rows_[2]; }
  const std::array<ContrastRow*, 3>& contrastRows() const { return checks_; }
  EditorButton* saveButton() const { return save_; }
  EditorButton* resetButton() const { return reset_; }
  PalettePreview* preview() const { return preview_; }

 private:
  void setColors(Colors colors);
  // Derives the palette from the three colours and updates the checks and the preview.
  void refresh();

  StateContainer& container_;
  Colors colors_;
  QColor accent_;
  std::array<CustomColorRow*, 3> rows_{};
  std::array<ContrastRow*, 3> checks_{};
  EditorButton* save_;
  EditorButton* reset_;
  PalettePreview* preview_;
};

}  // namespace velmora
