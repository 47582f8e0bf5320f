#pragma once

#include <QColor>
#include <QWidget>

#include "app/ui/icons.h"

class QLabel;

namespace velmora {

// One message under a form: a small icon and a wrapping text, both in one colour.
class AuthMessageLine : public QWidget {
  Q_OBJECT

 public:
  AuthMessageLine(icons::Icon icon, QWidget* parent = nullptr);

  QString text() const;
  void showMessage(const QString& text, const QColor& color);

 private:
  icons::Icon icon_;
  QLabel* glyph_;
  QLabel* text_;
};

}  // namespace velmora
