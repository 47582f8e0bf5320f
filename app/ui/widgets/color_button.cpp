/*
 * Shows a colour as a square button and, on a click, opens a popup that wraps the colour picker. A
 * pick travels from the picker through the popup's signal to the button's selected signal, and the
 * popup closes itself. The button does not change its own value on a pick; that happens through
 * setValue().
 */
#include "app/ui/widgets/color_button.h"

#include "app/ui/theme/application_theme.h"
#include "app/theme/color_rules.h"
#include "app/ui/widgets/color_picker.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace velmora {

ColorPickerPopup::ColorPickerPopup(StateContainer& container, std::int64_t value,
                                   std::optional<QString> extraOptionLabel, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Closing deletes the popup, which empties the button's QPointer and so lets the next click open
  // a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  // Ties the popup to the layout's size hint, so it grows and shrinks as the picker folds its
  // custom section out and in.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  picker_ = new ColorPicker(container, value, std::move(extraOptionLabel));
  layout->addWidget(picker_);
  connect(picker_, &ColorPicker::picked, this, [this](std::int64_t picked) {
    emit this->picked(picked);
    close();
  });
}

void ColorPickerPopup::paintEvent(QPaintEvent*) {
  const MenuTheme& menu = currentThemeData().popupMenu;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(menu.borderColor, 1));
  painter.setBrush(menu.background);
  // A 1 px pen is centred on its path, so the half-pixel inset puts the border exactly on the
  // outermost pixels.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), menu.radius, menu.radius);
}

ColorButton::ColorButton(StateContainer& container, std::int64_t value, std::optional<QString> extraOptionLabel,
                         qreal size, QWidget* parent)
    : QAbstractButton(parent),
      container_(container),
      value_(value),
      extraOptionLabel_(std::move(extraOptionLabel)),
      size_(size) {
  setToolTip(QStringLiteral("Choose color"));
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  connect(this, &QAbstractButton::clicked, this, &ColorButton::openPicker);
}

void ColorButton::setValue(std::int64_t value) {
  value_ = value;
  update();
}

QSize ColorButton::sizeHint() const {
  const int side = static_cast<int>(std::ceil(size_));
  return {side, side};
}

void ColorButton::paintEvent(QPaintEvent*) {
  const ThemePreset& p = paletteOf(this).preset;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF square(0, 0, size_, size_);
  painter.setPen(Qt::NoPen);
  // A negative value means no colour, and the square then takes the card colour.
  painter.setBrush(value_ < 0 ? p.card : colorForIndex(value_));
  painter.drawRoundedRect(square, 4, 4);
  painter.setPen(QPen(p.border, 2));
  painter.setBrush(Qt::NoBrush);
  // The 2 px pen reaches 1 px to both sides, so the inset by 1 keeps the border inside the square.
  painter.drawRoundedRect(square.adjusted(1, 1, -1, -1), 3, 3);
}

void ColorButton::openPicker() {
  if (popup_) return;
  popup_ = new ColorPickerPopup(container_, value_, extraOptionLabel_, this);
  connect(popup_, &ColorPickerPopup::picked, this, &ColorButton::selected);
  // With the default size of 24 the popup starts 32 px below the button's top edge.
  QPoint at = mapToGlobal(QPoint(0, static_cast<int>(std::ceil(size_)) + 8));
  // The size must be settled before the clamping below reads width and height.
  popup_->adjustSize();
  // Keep the whole popup on the screen.
  if (const QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect area = screen->availableGeometry();
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow; a popup wider than the screen is held at the left edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup_->width())));
    // On an area from 0 to 1079, a popup 400 px high starts at 679 at the lowest.
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - popup_->height())));
  }
  popup_->move(at);
  popup_->show();
}

}  // namespace velmora
