#pragma once

#include <QString>

#include "app/ui/icons.h"
#include "app/ui/widgets/hover_aware_widget.h"

namespace velmora {

// One entry of the settings navigation, 34 px high: icon and label, bold on the hover colour
// while selected, on the hover colour while the pointer is over it. A click emits `tapped`.
class SettingsNavRow : public HoverAwareWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 34;

  SettingsNavRow(const QString& label, icons::Icon icon, bool selected, QWidget* parent = nullptr);

  const QString& label() const { return label_; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);

  QSize sizeHint() const override;

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString label_;
  icons::Icon icon_;
  bool selected_;
};

// A group heading of the navigation: the text in upper case, small and muted.
class SettingsNavGroupLabel : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsNavGroupLabel(const QString& text, QWidget* parent = nullptr);

  QString text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace velmora
