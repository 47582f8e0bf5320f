#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <vector>

#include "app/theme/theme_palette.h"
#include "app/theme/theme_preset.h"
#include "app/ui/icons.h"
#include "app/ui/widgets/hover_aware_widget.h"
#include "app/ui/widgets/palette_color.h"
#include "app/ui/widgets/slot_label.h"

namespace velmora {

// The status colours of the detail: done and low priority, medium priority, high priority,
// overdue and delete.
inline const QColor kDoneGreen{0x10, 0xB9, 0x81};
inline const QColor kMediumAmber{0xF5, 0x9E, 0x0B};
inline const QColor kAlertRed{0xEF, 0x44, 0x44};

// A colour taken from the palette each time it is drawn, so views follow theme changes.
using ColorRole = PaletteColor;
ColorRole accentColor();

QFont bodyFont(qreal pixelSize, int weight = 400);

// One icon glyph in a palette colour, square.
class GlyphView : public QWidget {
  Q_OBJECT

 public:
  GlyphView(icons::Icon icon, qreal pixelSize, ColorRole color, QWidget* parent = nullptr);
  void setColorRole(ColorRole color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  icons::Icon icon_;
  qreal pixelSize_;
  ColorRole color_;
};

// Colours of a small control that move to new targets over 150 ms, linearly. Paint code
// calls follow() with the colours of the current state and draws what color() gives.
class ColorFade : public QObject {
  Q_OBJECT

 public:
  explicit ColorFade(QWidget* owner);
  void follow(const std::vector<QColor>& targets);
  QColor color(std::size_t index) const;
  bool isRunning() const { return animation_.state() == QAbstractAnimation::Running; }

 private:
  QVariantAnimation animation_;
  std::vector<QColor> from_;
  std::vector<QColor> to_;
  qreal progress_ = 1;
};

// A small control of the detail that changes its look under the pointer and reports a left
// click released inside it, or Space or Enter once Tab has brought the keyboard to it (a click
// leaves the focus where it was, so the keys of the dialog stay where the user had them).
class HoverControl : public HoverAwareWidget {
  Q_OBJECT

 public:
  explicit HoverControl(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace velmora
