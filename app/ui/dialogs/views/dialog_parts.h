#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "app/theme/theme_palette.h"

class QLabel;
class QPushButton;

namespace velmora {

inline const QColor kDeleteRed(0xEF, 0x44, 0x44);

// The pieces of the boards' small confirmation dialogs.
QLabel* dialogTitle(const QString& text, const QColor& color);
QLabel* dialogText(const QString& text, const QColor& color);
// A flat text action that never becomes the default button, so Enter is the dialog's to handle.
QPushButton* dialogAction(const QString& text, const QColor& color);
// The dialog's rounded surface in slot 4.
inline constexpr qreal kDialogSurfaceRadius = 12;
void paintDialogSurface(QWidget& dialog, const ThemePalette& palette);

// A key cap followed by what pressing it does: [Enter] to confirm.
class KeyHint : public QWidget {
  Q_OBJECT

 public:
  KeyHint(const ThemePalette& palette, QString key, QString meaning, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ThemePalette palette_;
  QString key_;
  QString meaning_;
};

}  // namespace velmora
