#pragma once

#include <QWidget>

class QVBoxLayout;

namespace velmora {

struct ThemePalette;

// The soft shadow that the corner cards and their dialogs cast on light palettes; on dark ones
// a shadow would only muddy the page, so any shadow is taken away there.
void setLightPaletteShadow(QWidget& widget, const ThemePalette& palette, qreal blurRadius = 24, qreal offsetY = 6,
                           int alpha = 40);

// The bordered card of the bottom-right corner, 320 wide with round corners; on light palettes it
// casts a soft shadow, on dark ones the shadow would only muddy the page.
class UpdateCard : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 320;
  static constexpr qreal kRadius = 12;

  explicit UpdateCard(QWidget* parent = nullptr);

  QVBoxLayout* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* content_;
};

}  // namespace velmora
