#pragma once

#include <QPushButton>
#include <functional>

namespace velmora {

// The label alone: semibold in the accent when primary, else muted at medium weight.
class UpdateLinkButton : public QPushButton {
  Q_OBJECT

 public:
  UpdateLinkButton(const QString& label, bool primary, std::function<void()> action, QWidget* parent = nullptr);

  bool isPrimary() const { return primary_; }

 private:
  bool primary_;
};

// A small cross that puts the offer aside ("Not now").
class DismissUpdateButton : public QPushButton {
  Q_OBJECT

 public:
  explicit DismissUpdateButton(std::function<void()> action, QWidget* parent = nullptr);
};

}  // namespace velmora
