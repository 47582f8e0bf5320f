#include "app/shell/startup/views/shell_seams.h"

#include <QPalette>
#include <QWidget>

namespace velmora {

struct AppStateContainer {};

std::shared_ptr<AppStateContainer> createStateContainer() { return std::make_shared<AppStateContainer>(); }

// A square of the logo's size keeps its place until the shared views bring the painted mark.
QWidget* makeAppLogo(int size) {
  auto* logo = new QWidget;
  logo->setObjectName("appLogo");
  logo->setFixedSize(size, size);
  return logo;
}

// An empty page until the start-up outline of the shared views arrives.
QWidget* makeAppRoot(AppStateContainer&) {
  auto* root = new QWidget;
  root->setObjectName("appRoot");
  QPalette palette = root->palette();
  palette.setColor(QPalette::Window, QColor("#0B0B0C"));
  root->setPalette(palette);
  root->setAutoFillBackground(true);
  return root;
}

}  // namespace velmora
