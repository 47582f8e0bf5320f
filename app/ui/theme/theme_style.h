#pragma once

#include <QProxyStyle>

namespace velmora {

// The parts of the theme a style sheet cannot express: check box and radio indicators drawn in
// the theme's colours, menus with transparent corners so their rounded shape shows, and the
// file dialogs' tool icons from the program's icon font, with no icons on dialog buttons. It sits
// under the application's style sheet, over the Fusion style (which follows the palette).
class ThemeStyle : public QProxyStyle {
  Q_OBJECT

 public:
  ThemeStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  void polish(QWidget* widget) override;
  using QProxyStyle::polish;

 protected:
  // Cuts a popup menu's window to its rounded box at every size.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace velmora
