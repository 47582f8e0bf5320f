#pragma once

#include <optional>

#include <QString>

class QWidget;

namespace velmora {

// The system's open dialog for one image file; none when cancelled.
std::optional<QString> chooseImageFile(QWidget* parent);

}  // namespace velmora
