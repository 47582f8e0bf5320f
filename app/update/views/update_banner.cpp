/*
 * Chooses between two strips, or none, from the update state. The base class calls build after
 * each change of state or palette with an emptied layout, and the result decides whether the
 * banner is visible. The strip's buttons open web pages or report to the controller; they never
 * change the banner themselves.
 */
#include "app/update/views/update_banner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/update/update_controller.h"
#include "app/update/views/deadline_banner.h"
#include "app/update/views/update_link_button.h"
#include "app/update/views/update_pages.h"
#include "app/update/views/update_text.h"

namespace velmora {
namespace {

// The failed notice paints the surface with a bottom line, like the plain deadline banner.
class FailedUpdateStrip : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    QPainter painter(this);
    painter.fillRect(rect(), palette.preset.surface);
    painter.setPen(palette.preset.border);
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
  }
};

}  // namespace

UpdateBanner::UpdateBanner(StateContainer& container, QWidget* parent) : UpdateStateView(container, parent) {
  start();
}

bool UpdateBanner::build(QVBoxLayout& layout, const UpdateState& state) {
  // The gate is asked first, so a warning hides the notice of a failed update even when there is
  // an offer.
  if (state.gate.isWarning()) {
    layout.addWidget(new DeadlineBanner(state.gate.daysLeft()));
    return true;
  }
  // The test for an offer also guards the dereference below; a failure without one shows nothing.
  if (state.phase.kind() != UpdatePhase::Kind::failed || !state.phase.offer()) return false;
  const UpdateOffer offer = *state.phase.offer();
  const ThemePalette& palette = paletteOf(this);
  auto* strip = new FailedUpdateStrip;
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(16, 8, 12, 8);
  row->setSpacing(10);
  row->addWidget(updateIcon(icons::import, 15, palette.preset.textMuted));
  row->addWidget(updateText(QStringLiteral("A new version of Velmora is out — %1.").arg(QString::fromStdString(offer.version)),
                            400, 12.5, palette.preset.textMuted),
                 1);
  // The handlers run long after this build, so they capture their own copies of the addresses
  // instead of referring to the state.
  const QString notes = QString::fromStdString(offer.notesUrl);
  const QString download = QString::fromStdString(offer.downloadUrl);
  row->addWidget(new UpdateLinkButton(QStringLiteral("See what's new"), false, [notes] { openUpdatePage(notes); }));
  row->addWidget(new UpdateLinkButton(QStringLiteral("Get it"), true, [download] { openUpdatePage(download); }));
  // The strip is not removed here: it goes when a change of state makes the base class build
  // again.
  row->addWidget(new DismissUpdateButton([this] { controller().dismissUpdate(); }));
  layout.addWidget(strip);
  return true;
}

}  // namespace velmora
