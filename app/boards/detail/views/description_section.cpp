/*
 * Builds the description in one of two forms, chosen once in the constructor: a box to click, or a
 * text field with save and cancel. The section does not swap its own widgets; it calls setEditing,
 * and the host builds a new section. The typed text is mirrored into the host's string behind
 * editing_.text, so it outlives a rebuild. Save and remove both end in store, which updates the
 * task list and then leaves editing.
 */
#include "app/boards/detail/views/description_section.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/boards/detail/views/detail_field_style.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/boards/detail/views/detail_section_header.h"
#include "app/boards/detail/views/detail_text_button.h"
#include "app/boards/detail/views/growing_text_edit.h"
#include "app/boards/detail/views/rich_text_view.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/user_write.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

namespace {

// The description as shown while not editing: at least 120 px high, opens the editor on a click.
class DescriptionBox : public QWidget {
 public:
  DescriptionBox(RichTextView* text, std::function<void()> onClick) : onClick_(std::move(onClick)) {
    // Tab reaches it and Space or Enter opens the editor, as a click does.
    activateByKeys(this, [this] { onClick_(); });
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(120);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    // The layout makes the box the parent of the text view; DescriptionSection::box() finds the
    // box that way.
    layout->addWidget(text);
    layout->addStretch(1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paletteOf(this).preset.raised);
    painter.drawRoundedRect(rect(), 8, 8);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

DescriptionSection::DescriptionSection(StateContainer& container, Task task, DescriptionEditing editing,
                                       QWidget* parent)
    : QWidget(parent), container_(container), task_(std::move(task)), editing_(std::move(editing)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const std::optional<std::string>& description = task_.description();
  // An empty description counts as none: it shows the muted hint and leaves the remove function
  // empty.
  const bool hasText = description && !description->empty();
  std::function<void()> remove;
  if (hasText) {
    remove = [this] { store(task_.copyWith({.clearDescription = true})); };
  }
  header_ = new DetailSectionHeader(icons::description, "// description", std::move(remove));
  column->addWidget(header_);

  if (!editing_.isEditing()) {
    text_ = new RichTextView;
    const ThemePreset& preset = paletteOf(this).preset;
    QTextCharFormat format;
    format.setFont(bodyFont(13));
    format.setForeground(hasText ? preset.text : preset.textMuted);
    text_->document().setPlainText(hasText ? QString::fromStdString(*description) : QStringLiteral("Add description …"));
    QTextCursor all(&text_->document());
    all.select(QTextCursor::Document);
    all.setCharFormat(format);
    setLineHeight(text_->document(), 1.5);
    // The document was changed directly, so the view is told to take up the new content.
    text_->documentChanged();
    column->addWidget(new DescriptionBox(text_, [this] {
      *editing_.text = QString::fromStdString(task_.description().value_or(""));
      // The text must be in the host's string before this call, because the section built for
      // editing fills its field from there.
      editing_.setEditing(true);
    }));
    // In this form the field and the buttons stay null, while in the editing form text_ stays
    // null. Code that uses these pointers has to check for that, as boxText and box do.
    return;
  }

  field_ = new GrowingTextEdit(8, 14);
  DetailFieldStyle::apply(field_, QStringLiteral("Description …"));
  // Filled before the signal is connected, so loading the draft does not write it back.
  field_->setPlainText(*editing_.text);
  field_->moveCursor(QTextCursor::End);
  // Every change goes to the host's string at once, so a rebuild in the middle of typing loses
  // nothing.
  connect(field_, &QPlainTextEdit::textChanged, this, [this] { *editing_.text = field_->toPlainText(); });
  column->addWidget(field_);
  column->addSpacing(8);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(16);
  save_ = new DetailTextButton("save", true);
  cancel_ = new DetailTextButton("cancel", false);
  connect(save_, &QAbstractButton::clicked, this, &DescriptionSection::save);
  connect(cancel_, &QAbstractButton::clicked, this, [this] { editing_.setEditing(false); });
  buttons->addWidget(save_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  column->addLayout(buttons);
  // Focus once shown: the host puts the new section on screen after building it.
  QMetaObject::invokeMethod(field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

QString DescriptionSection::boxText() const { return text_ ? text_->document().toPlainText() : QString(); }

QWidget* DescriptionSection::box() const { return text_ ? text_->parentWidget() : nullptr; }

void DescriptionSection::save() {
  // White space around the text is dropped: "  plan " is stored as "plan", and a text of blanks
  // alone removes the description.
  const QString trimmed = field_->toPlainText().trimmed();
  Task::Changes changes;
  if (trimmed.isEmpty()) {
    changes.clearDescription = true;
  } else {
    changes.description = trimmed.toStdString();
  }
  // Copies from task_ at the time of saving, so changes that setTask brought in while the field
  // was open are kept.
  store(task_.copyWith(std::move(changes)));
}

void DescriptionSection::store(const Task& changed) {
  // The host may rebuild the section while the task list tells its listeners: nothing of the
  // section is used after the update but the copied switch of the host.
  const std::function<void(bool)> setEditing = editing_.setEditing;
  // Refused by the disk, the field stays open with what was typed.
  if (!saveOrTell(this, "The description", [&] { container_.notifier(tasksProvider).updateTask(changed); })) return;
  // A remove in the box form comes through here too, with editing already off.
  setEditing(false);
}

}  // namespace velmora
