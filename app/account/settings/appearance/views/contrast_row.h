#pragma once

#include <QString>
#include <QWidget>

namespace velmora {

// One contrast check of the custom colours: a check or warning icon, "<label>  <ratio>:1", and
// while the ratio is below the minimum the amber hint "hard to read — <minimum> recommended".
// It only informs; nothing is blocked by it.
class ContrastRow : public QWidget {
  Q_OBJECT

 public:
  ContrastRow(const QString& label, double ratio, double minimum, QWidget* parent = nullptr);

  void setRatio(double ratio);
  bool isPassing() const;
  QString text() const;
  // Empty while passing.
  QString hint() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  double ratio_;
  double minimum_;
};

}  // namespace velmora
