/*
 * Runs a modal open dialog limited to image name patterns and waits for its answer.
 */
#include "app/canvas/screen/views/native_image_chooser.h"

#include <QFileDialog>

#include "app/ui/widgets/file_dialog_start.h"

namespace velmora {

std::optional<QString> chooseImageFile(QWidget* parent) {
  const QString chosen =
      QFileDialog::getOpenFileName(parent, QStringLiteral("Choose an image"), fileDialogStartFolder(),
                                   QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heic *.heif)"));
  // The dialog gives an empty string when cancelled, so a returned path is not empty.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

}  // namespace velmora
