/*
 * Wraps the detail dialog in an undo step: the number from beginTaskEditUndo travels into the
 * finished handler, which records or drops that step before it calls closed.
 */
#include "app/boards/views/open_task_detail.h"

#include <QPointer>
#include <QWidget>

#include "app/boards/detail/views/task_detail_dialog.h"
#include "app/model/boards/task_undo.h"
#include "app/ui/widgets/blurred_dialog_route.h"

namespace velmora {

void openTaskDetail(QWidget* context, StateContainer& container, const std::string& taskId,
                    std::function<void()> closed) {
  // Everything the dialog changes while it is open is one step.
  const std::uint64_t step = beginTaskEditUndo(container);
  // Turns null if the opener is destroyed while the dialog is open, which a raw pointer wouldn't
  // show.
  QPointer<QWidget> opener = context;
  StateContainer* state = &container;
  auto* dialog = new TaskDetailDialog(container, taskId);
  QObject::connect(dialog, &QDialog::finished, dialog, [opener, state, step, closed](int) {
    if (opener) {
      recordTaskEditUndo(*state, step);
    } else {
      dropTaskEditUndo(*state, step);
    }
    if (closed) closed();
  });
  showBlurredDialog(context, dialog);
}

}  // namespace velmora
