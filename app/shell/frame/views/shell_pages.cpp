#include "app/shell/frame/views/shell_pages.h"

#include <QPainter>

#include "app/account/settings/window/views/settings_route_page.h"
#include "app/boards/views/tasks_page.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/shell/frame/views/page_header.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/weekplan/screen/views/week_plan_screen.h"

namespace velmora {

PageTable shellPages() {
  return {
      {"/home",
       [](StateContainer& container) -> QWidget* {
         return new WeekPlanScreen(container, [](const QString& section, const std::optional<QString>& item,
                                                 QWidget* trailing) { return new PageHeader(section, item, trailing); });
       }},
      {"/tasks", [](StateContainer& container) -> QWidget* { return new TasksPage(container); }},
      {"/brainstorm",
       [](StateContainer& container) -> QWidget* {
         return new BrainstormCanvas(container, BrainstormCanvas::runDataFolder());
       }},
      {"/settings", [](StateContainer& container) -> QWidget* { return new SettingsRoutePage(container); }},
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
