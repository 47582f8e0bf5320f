#pragma once

#include <QAbstractButton>

#include "app/core/state_container.h"

namespace velmora {

// The gear at the right end of the top bar: opens the settings dialog on its first section.
class SettingsEntryButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kSize = 32;

  explicit SettingsEntryButton(StateContainer& container, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {kSize, kSize}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
