#include "app/boards/views/open_task_detail.h"

#include <QPointer>
#include <QWidget>

#include "app/boards/detail/views/task_detail_dialog.h"
#include "app/boards/holders/task_list_notifier.h"
#include "app/boards/holders/task_undo.h"
#include "app/ui/widgets/blurred_dialog_route.h"

namespace velmora {

void openTaskDetail(QWidget* context, StateContainer& container, const std::string& taskId,
                    std::function<void()> closed) {
  // Copies, not references: the list is replaced by every change made while the detail is open.
  const std::vector<Task> before = container.read(tasksProvider);
  QPointer<QWidget> opener = context;
  StateContainer* state = &container;
  auto* dialog = new TaskDetailDialog(container, taskId);
  QObject::connect(dialog, &QDialog::finished, dialog, [opener, state, before, closed](int) {
    if (opener) recordTaskEditUndo(*state, before, state->read(tasksProvider));
    if (closed) closed();
  });
  showBlurredDialog(context, dialog);
}

}  // namespace velmora
