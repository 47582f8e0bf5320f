/*
 * Keeps a view's content in step with the update state and the theme. After start(), a change of
 * either runs rebuild, which empties the layout, lets the subclass fill it and shows or hides the
 * view by the result.
 */
#include "app/update/views/update_state_view.h"

#include <QLayoutItem>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/layout_emptying.h"
#include "app/update/update_controller_provider.h"

namespace velmora {

UpdateStateView::UpdateStateView(StateContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

void UpdateStateView::start() {
  // The state handed over is ignored, because rebuild reads the current one itself and so serves
  // theme changes as well.
  subscription_ = container_.listen(updateControllerProvider, [this](const UpdateState&) { rebuild(); });
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &UpdateStateView::rebuild);
  rebuild();
}

UpdateController& UpdateStateView::controller() { return container_.notifier(updateControllerProvider); }

void UpdateStateView::rebuild() {
  // Deletion is put off because a rebuild can be set off by a click on a button within this very
  // content.
  emptyLayout(*layout_, LeavingWidgets::deletedLater);
  setVisible(build(*layout_, container_.read(updateControllerProvider)));
}

}  // namespace velmora
