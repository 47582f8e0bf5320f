#pragma once

#include <QPushButton>
#include <functional>

namespace velmora {

// A rounded button with a semibold label: on the accent when primary, else on the surface with a
// border and muted text. The screen's size is larger than the dialog's.
class UpdateButton : public QPushButton {
  Q_OBJECT

 public:
  enum class Size { screen, dialog };

  UpdateButton(const QString& label, Size size, bool primary, std::function<void()> action,
               QWidget* parent = nullptr);

  bool isPrimary() const { return primary_; }

 private:
  bool primary_;
};

class UpdateScreenButton : public UpdateButton {
  Q_OBJECT

 public:
  UpdateScreenButton(const QString& label, bool primary, std::function<void()> action, QWidget* parent = nullptr)
      : UpdateButton(label, Size::screen, primary, std::move(action), parent) {}
};

class UpdateDialogButton : public UpdateButton {
  Q_OBJECT

 public:
  UpdateDialogButton(const QString& label, bool primary, std::function<void()> action, QWidget* parent = nullptr)
      : UpdateButton(label, Size::dialog, primary, std::move(action), parent) {}
};

}  // namespace velmora
