#pragma once

#include <QWidget>

namespace velmora {

// The rounded box the settings window is drawn in: the surface colour, a 1 px border in the
// strong border colour and the outline decoration, radius 16. The content sits inside the
// border and is clipped to the rounded shape. Its shadows are painted by whatever lies below.
class SettingsWindowBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRadius = 16;

  explicit SettingsWindowBox(QWidget* content, QWidget* parent = nullptr);

  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Edge;
  QWidget* content_;
  Edge* edge_;
};

}  // namespace velmora
