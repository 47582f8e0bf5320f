#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "app/ui/icons.h"

class QLabel;
class QLineEdit;

namespace velmora {

// A labelled single-line field of the sign-in screens: a filled box with a leading icon, the
// text and an optional trailing view. Hidden text shows one "•" per character.
class AuthTextField : public QWidget {
  Q_OBJECT

 public:
  enum class Keyboard { text, email, number };
  struct Options {
    bool hidden = false;
    bool focusedFirst = false;
    Keyboard keyboard = Keyboard::text;
    std::function<void()> submit{};
  };

  AuthTextField(const QString& label, icons::Icon icon, Options options, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QString text() const;
  void clear();
  bool focusedFirst() const { return options_.focusedFirst; }
  void setHidden(bool hidden);
  // Placed after the text, inside the box (the password's show/hide button).
  void setTrailingView(QWidget* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Box;
  void restyle();

  Options options_;
  QLabel* label_;
  Box* box_;
  QLineEdit* edit_;
};

}  // namespace velmora
