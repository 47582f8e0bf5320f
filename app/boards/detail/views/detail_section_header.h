#pragma once

#include <QWidget>

#include <functional>

#include "app/ui/icons.h"

namespace velmora {

class DetailIconButton;

// The first line of a detail section: icon and caption, and a "Remove" button at the right end
// when the section can be removed; 10 px of space below.
class DetailSectionHeader : public QWidget {
  Q_OBJECT

 public:
  DetailSectionHeader(icons::Icon icon, const QString& caption, std::function<void()> onRemove,
                      QWidget* parent = nullptr);

  DetailIconButton* removeButton() const { return remove_; }

 private:
  DetailIconButton* remove_ = nullptr;
};

}  // namespace velmora
