#include "app/ui/drag/drag_pointer_report.h"

#include <QPointer>
#include <algorithm>
#include <vector>

namespace velmora {
namespace {

std::vector<DragPointerReport*>& surfaceReports() {
  static std::vector<DragPointerReport*> reports;
  return reports;
}

}  // namespace

DragPointerReport::DragPointerReport(QWidget* surface, Report report)
    : QObject(surface), surface_(surface), report_(std::move(report)) {
  surfaceReports().push_back(this);
}

DragPointerReport::~DragPointerReport() { std::erase(surfaceReports(), this); }

void DragPointerReport::dragMoved(QPoint globalPosition) {
  // A report may rebuild views and so remove surfaces.
  std::vector<QPointer<DragPointerReport>> reports(surfaceReports().begin(), surfaceReports().end());
  for (const QPointer<DragPointerReport>& report : reports) {
    if (report) report->moved(globalPosition);
  }
}

void DragPointerReport::moved(QPoint globalPosition) {
  // The widget a hover move would reach: the drag's floating copy lets the pointer through, and
  // a panel over the surface keeps it, as it keeps hover moves.
  QWidget* window = surface_->window();
  const QPoint inWindow = window->mapFromGlobal(globalPosition);
  QWidget* under = surface_->isVisible() && window->rect().contains(inWindow) ? window->childAt(inWindow) : nullptr;
  if (!under && surface_ == window && window->rect().contains(inWindow)) under = window;
  if (under && (under == surface_ || surface_->isAncestorOf(under))) {
    inside_ = true;
    report_(surface_->mapFromGlobal(globalPosition));
  } else if (inside_) {
    inside_ = false;
    report_(std::nullopt);
  }
}

}  // namespace velmora
