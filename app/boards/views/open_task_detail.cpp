#include "app/boards/views/open_task_detail.h"

#include <QPointer>
#include <QWidget>

#include "app/boards/holders/task_list_notifier.h"
#include "app/boards/holders/task_undo.h"

namespace velmora {

void openTaskDetail(QWidget* context, StateContainer& container, const std::string& taskId,
                    std::function<void()> closed) {
  (void)taskId;
  // Copies, not references: the list is replaced by every change made while the detail is open.
  const std::vector<Task> before = container.read(tasksProvider);
  QPointer<QWidget> opener = context;
  // The detail dialog is not part of the program yet, so the detail closes at once.
  StateContainer* state = &container;
  auto finished = [opener, state, before, closed] {
    if (opener) recordTaskEditUndo(*state, before, state->read(tasksProvider));
    if (closed) closed();
  };
  finished();
}

}  // namespace velmora
