#include "app/shell/frame/views/shell_pages.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/board_area_skeleton.h"

namespace velmora {

PageTable shellPages() {
  return {
      {"/home", [](StateContainer&) -> QWidget* { return new EmptyPage; }},
      {"/tasks", [](StateContainer&) -> QWidget* { return new TasksPage; }},
      {"/brainstorm", [](StateContainer&) -> QWidget* { return new EmptyPage; }},
      {"/settings", [](StateContainer&) -> QWidget* { return new EmptyPage; }},
  };
}

namespace {
void fillWithPageColor(QWidget& page) {
  QPainter painter(&page);
  painter.fillRect(page.rect(), paletteOf(&page).preset.page);
}
}  // namespace

EmptyPage::EmptyPage(QWidget* parent) : QWidget(parent) {}

void EmptyPage::paintEvent(QPaintEvent*) { fillWithPageColor(*this); }

TasksPage::TasksPage(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new BoardAreaSkeleton(80));
}

void TasksPage::paintEvent(QPaintEvent*) { fillWithPageColor(*this); }

RouteErrorPage::RouteErrorPage(const std::string& location, QWidget* parent)
    : QWidget(parent), message_("Page not found: " + QString::fromStdString(location)) {}

void RouteErrorPage::paintEvent(QPaintEvent*) {
  fillWithPageColor(*this);
  QPainter painter(this);
  painter.setPen(paletteOf(this).preset.textSecondary);
  painter.setFont(themeFont(FontFace::body, 400, 14));
  painter.drawText(rect(), Qt::AlignCenter, message_);
}

}  // namespace velmora
