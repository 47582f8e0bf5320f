#pragma once

#include <functional>

#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// The Settings row at the bottom of the open panel.
class SidebarSettingsEntry : public HoverAwareWidget {
  Q_OBJECT

 public:
  explicit SidebarSettingsEntry(std::function<void()> onTap, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {280, 38}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onTap_;
  bool pressed_ = false;
};

}  // namespace velmora
