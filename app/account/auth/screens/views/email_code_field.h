#pragma once

#include <QLineEdit>

namespace velmora {

// The code screen's field: large centred digits on a filled, rounded box, its border in the
// accent while focused. The hint "······" is painted here, since the toolkit hides the
// placeholder of a centred field while it has the focus, which this one has from the start.
class EmailCodeField : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr const char* kHint = "······";

  explicit EmailCodeField(QWidget* parent = nullptr);

  // Follows the theme: text, fill, border and hint colours.
  void restyle();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
