#include "app/shell/startup/views/shell_seams.h"

#include <QPalette>
#include <QWidget>

#include "app/shell/theme/application_theme.h"

namespace velmora {

// A square of the logo's size keeps its place until the shared views bring the painted mark.
QWidget* makeAppLogo(int size) {
  auto* logo = new QWidget;
  logo->setObjectName("appLogo");
  logo->setFixedSize(size, size);
  return logo;
}

// A page of the palette's page colour until the start-up outline of the shared views arrives.
QWidget* makeAppRoot(StateContainer&) {
  auto* root = new QWidget;
  root->setObjectName("appRoot");
  QPalette palette = root->palette();
  palette.setColor(QPalette::Window, paletteOf(root).preset.page);
  root->setPalette(palette);
  root->setAutoFillBackground(true);
  return root;
}

}  // namespace velmora
