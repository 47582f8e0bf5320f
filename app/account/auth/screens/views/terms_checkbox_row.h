#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;

namespace velmora {

class AuthCheckbox;

// "I agree to the Terms of Service and the Privacy Policy." with its box. The box and the plain
// words report the flipped value; the two underlined names open their pages at the service in
// the system browser instead.
class TermsCheckboxRow : public QWidget {
  Q_OBJECT

 public:
  TermsCheckboxRow(bool checked, std::string serviceBase, std::function<void(bool)> changed, QWidget* parent = nullptr);

  AuthCheckbox* box() const { return box_; }
  QLabel* words() const { return words_; }
  void setChecked(bool checked);
  // What a click on one part of the words does: "toggle", "terms" or "privacy".
  void activate(const QString& part);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AuthCheckbox* box_;
  QLabel* words_;
  std::string serviceBase_;
  std::function<void(bool)> changed_;
  bool linkHit_ = false;
};

}  // namespace velmora
