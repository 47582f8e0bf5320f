#pragma once

#include "app/core/state_container.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <optional>

namespace velmora {

class ColorPicker;

// The picker in a popup on `surface` that closes with the picked value. It reports no previews.
class ColorPickerPopup : public QFrame {
  Q_OBJECT

 public:
  ColorPickerPopup(StateContainer& container, std::int64_t value, std::optional<QString> extraOptionLabel,
                   QWidget* parent = nullptr);

  ColorPicker* picker() const { return picker_; }

 signals:
  void picked(std::int64_t value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorPicker* picker_;
};

// A small colour square that opens the picker 8 px below itself and reports the choice. It
// shows the value it is given: the owner stores the choice and sets the new value.
class ColorButton : public QAbstractButton {
  Q_OBJECT

 public:
  ColorButton(StateContainer& container, std::int64_t value, std::optional<QString> extraOptionLabel = std::nullopt,
              qreal size = 24, QWidget* parent = nullptr);

  std::int64_t value() const { return value_; }
  void setValue(std::int64_t value);
  // The open popup, none while closed.
  ColorPickerPopup* popup() const { return popup_; }

  QSize sizeHint() const override;

 signals:
  // Only for a pick; closing the popup without one reports nothing.
  void selected(std::int64_t value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void openPicker();

  StateContainer& container_;
  std::int64_t value_;
  std::optional<QString> extraOptionLabel_;
  qreal size_;
  QPointer<ColorPickerPopup> popup_;
};

}  // namespace velmora
