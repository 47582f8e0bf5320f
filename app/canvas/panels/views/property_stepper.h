#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace velmora {

class InspectorStepperField;

// A caption and a field showing a whole number with two arrows at its right edge: the upper one
// reports the value plus 10, the lower one the value minus 10. There is no typing; each click
// is one change.
class InspectorStepper : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFieldWidth = 50;
  static constexpr int kFieldHeight = 28;
  static constexpr int kArrowWidth = 14;

  struct Inputs {
    double value = 0;
    QString caption{};
    std::function<void(double)> onChange{};
  };

  explicit InspectorStepper(Inputs inputs, QWidget* parent = nullptr);

  void setInputs(Inputs inputs);
  QString caption() const;
  QString valueText() const;
  // The field and, in its coordinates, the two arrows.
  QWidget* field() const;
  static QRect upArrowRect();
  static QRect downArrowRect();

 private:
  void refreshColors();

  Inputs inputs_;
  QLabel* caption_;
  InspectorStepperField* field_;
};

}  // namespace velmora
