#pragma once

#include <QTime>

#include <functional>
#include <optional>
#include <string>

#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// "HH:mm" on the 24-hour clock.
std::string formatEventTime(QTime time);

// A box with the time, or "--:--" without one, and a clock icon. A click opens the time picker
// at the current time of day; a picked time is reported as "HH:mm". A time cannot be cleared.
class TimeField : public HoverAwareWidget {
  Q_OBJECT

 public:
  using Changed = std::function<void(const std::string&)>;
  using Picker = std::function<std::optional<QTime>(QWidget* anchor)>;

  TimeField(std::optional<std::string> time, Changed onChange, QWidget* parent = nullptr);

  QString text() const;
  void setPicker(Picker picker) { picker_ = std::move(picker); }
  void openPicker();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::optional<std::string> time_;
  Changed onChange_;
  Picker picker_;
};

// The toolkit's modal time picker, starting at the current time of day.
std::optional<QTime> pickEventTime(QWidget* anchor);

}  // namespace velmora
