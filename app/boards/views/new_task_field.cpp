/*
 * Takes card titles in a line edit and writes them to the task store. Return calls submitNewTask
 * directly and keeps the field open; Escape and loss of focus go through finishNewTask, which may
 * submit first and then closes. closed_ makes that closing happen once, whichever event comes
 * first.
 */
#include "app/boards/views/new_task_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "app/model/boards/task_list_notifier.h"
#include "app/model/boards/task_undo.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/plain_text_input.h"
#include "app/ui/widgets/user_write.h"

namespace velmora {

namespace {
constexpr qreal kBorderWidth = 1.5;
constexpr qreal kRadius = 8;
}  // namespace

NewTaskField::NewTaskField(StateContainer& container, std::string boardId, std::string columnId,
                           std::function<void()> done, QWidget* parent)
    : QWidget(parent),
      container_(&container),
      boardId_(std::move(boardId)),
      columnId_(std::move(columnId)),
      done_(std::move(done)),
      edit_(new QLineEdit(this)) {
  keepTextFieldPlain(edit_);
  edit_->setFrame(false);
  edit_->setPlaceholderText(tr("New task"));
  edit_->setFont(themeFont(FontFace::body, 500, 13));
  edit_->setStyleSheet("QLineEdit { background: transparent; border: none; }");
  edit_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->addWidget(edit_);
  // Focus given to this widget lands in the line edit.
  setFocusProxy(edit_);
  // Enter adds the card and leaves the field open and focused for the next title.
  connect(edit_, &QLineEdit::returnPressed, this, [this] { submitNewTask(); });
}

// The field takes the focus whenever it appears, so typing can start without a click.
void NewTaskField::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  edit_->setFocus(Qt::OtherFocusReason);
}

bool NewTaskField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    finishNewTask(false);
    // Consumed, so the same Escape doesn't also act on whatever surrounds the field.
    return true;
  }
  if (watched == edit_ && event->type() == QEvent::FocusOut && !closed_) {
    // A menu or another window taking the focus for a moment is not a click elsewhere.
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
      finishNewTask(true);
    }
  }
  return QWidget::eventFilter(watched, event);
}

// A blank title returns true: there is nothing to store, and finishNewTask may go on to close.
bool NewTaskField::submitNewTask() {
  const QString title = edit_->text().trimmed();
  if (title.isEmpty()) return true;
  // Comes before the write, so that undo has the state without the new card.
  recordTaskUndo(*container_);
  // The typed title stays in the field until the card is on the disk.
  const auto create = [&] { container_->notifier(tasksProvider).createTask(boardId_, columnId_, title.toStdString()); };
  if (!saveOrTell(this, "The card", create)) return false;
  edit_->clear();
  return true;
}

void NewTaskField::finishNewTask(bool submit) {
  if (closed_) return;
  if (submit && !submitNewTask()) return;  // the field stays open with what was typed
  // Set before done_ runs: removing the field can send it another FocusOut, which would otherwise
  // submit and close a second time.
  closed_ = true;
  if (done_) done_();
}

void NewTaskField::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(resolveAccentColor(palette), kBorderWidth));
  painter.setBrush(palette.preset.card);
  // Half the pen's width, 0.75 px, keeps the whole 1.5 px stroke inside the widget.
  const qreal inset = kBorderWidth / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
}

}  // namespace velmora
