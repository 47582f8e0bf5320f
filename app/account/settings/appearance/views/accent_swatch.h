#pragma once

#include <QAbstractButton>
#include <QRgb>

namespace velmora {

// A 36 px accent choice: the colour in a rounded square, and when selected a ring in the text
// colour around it and a check on it.
class AccentSwatch : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kSize = 36;

  AccentSwatch(QRgb color, bool selected, QWidget* parent = nullptr);

  QRgb color() const { return color_; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);

  QSize sizeHint() const override { return {kSize, kSize}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRgb color_;
  bool selected_;
};

}  // namespace velmora
