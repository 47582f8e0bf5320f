#pragma once

#include <QAbstractButton>
#include <functional>

#include "app/ui/icons.h"

namespace velmora {

// One way out of the data-error screen: an icon and a label across the column.
class DataErrorButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Style { primary, plain, danger };

  DataErrorButton(icons::Icon icon, const QString& label, Style style, std::function<void()> action,
                  QWidget* parent = nullptr);

  Style style() const { return style_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  icons::Icon icon_;
  Style style_;
};

}  // namespace velmora
