/*
 * Builds the form that creates or edits one label, and writes the result through the label
 * notifier. Whether label_ is set decides the mode: the button text, the delete button and the
 * branch taken on submit. The name lives in the text field and the colour in pickedColor_; the
 * preview reads both when it paints, and submitLabelForm() reads them when it saves. The owner
 * learns of a result through the callbacks.
 */
#include "app/boards/detail/views/label_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/model/colours/label_color.h"
#include "app/boards/detail/views/detail_field_style.h"
#include "app/boards/detail/views/filled_label_chip.h"
#include "app/boards/detail/views/popover_button.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/slot_label.h"
#include "app/ui/widgets/plain_text_input.h"
#include "app/ui/widgets/user_write.h"

namespace velmora {
namespace {

SlotLabel* labelFormHeading(const QString& text) {
  return new SlotLabel(text, themeFont(FontFace::body, 400, 11), slotColor(&ThemePreset::textMuted));
}

}  // namespace

LabelForm::LabelForm(StateContainer& container, std::optional<Label> label, std::string boardId,
                     Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      container_(container),
      label_(std::move(label)),
      boardId_(std::move(boardId)),
      callbacks_(std::move(callbacks)) {
  // A new label starts with the first of the palette's label colours. The colour must be set
  // before the picker below is built from it.
  const ThemePalette& palette = paletteOf(this);
  // Kept as the colour shown, so a label coloured by the accent keeps today's accent.
  pickedColor_ = colorToArgb(label_ ? labelColor(palette, *label_) : labelColors(palette)[0]);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 4, 16, 16);
  column->setSpacing(0);
  // The functions reach name_, which is created a few lines down; this works because the chip
  // calls them only when it paints. The height is that of the chip's own font plus 8 px above and
  // below.
  preview_ = new FilledLabelChip([this] { return previewText(); }, [this] { return colorForIndex(pickedColor_); },
                                 QFontMetrics(themeFont(FontFace::body, 600, 12)).height() + 16, 8);
  column->addWidget(preview_);
  column->addSpacing(16);
  column->addWidget(labelFormHeading(QStringLiteral("// name")));
  column->addSpacing(6);
  name_ = new QLineEdit(label_ ? QString::fromStdString(label_->name()) : QString());
  keepTextFieldPlain(name_);
  DetailFieldStyle::apply(name_, QStringLiteral("Label name"));
  connect(name_, &QLineEdit::textChanged, preview_, qOverload<>(&QWidget::update));
  name_->installEventFilter(this);
  column->addWidget(name_);
  column->addSpacing(16);
  column->addWidget(labelFormHeading(QStringLiteral("// color")));
  column->addSpacing(6);
  picker_ = new ColorPicker(container_, pickedColor_, std::nullopt);
  connect(picker_, &ColorPicker::picked, this, [this](std::int64_t value) {
    pickedColor_ = value;
    preview_->update();
  });
  column->addWidget(picker_, 0, Qt::AlignHCenter);
  column->addSpacing(16);

  auto* actions = new QHBoxLayout;
  actions->setContentsMargins(0, 0, 0, 0);
  actions->setSpacing(8);
  submit_ = new PopoverButton(label_ ? QStringLiteral("Save") : QStringLiteral("Create"), true);
  connect(submit_, &PopoverButton::clicked, this, &LabelForm::submitLabelForm);
  actions->addWidget(submit_, 1);
  if (label_) {
    delete_ = new PopoverIconButton(icons::trash, QStringLiteral("Delete label"));
    connect(delete_, &PopoverIconButton::clicked, this, &LabelForm::deleteLabelFromForm);
    actions->addWidget(delete_);
  }
  column->addLayout(actions);
  column->addStretch(1);

  // Waits for the event loop, so the caller can place the form first; with name_ as context, the
  // call is dropped if the field is destroyed before that.
  QTimer::singleShot(0, name_, [field = name_] { field->setFocus(Qt::OtherFocusReason); });
}

QString LabelForm::previewText() const {
  // Trimmed as on saving, so "  Bug " previews as "Bug". The fallback word is for the preview
  // only; a blank name is not stored under it.
  const QString name = name_->text().trimmed();
  return name.isEmpty() ? QStringLiteral("Label") : name;
}

void LabelForm::submitLabelForm() {
  const std::string name = name_->text().trimmed().toStdString();
  if (name.empty()) return;
  LabelListNotifier& labels = container_.notifier(labelsProvider);
  // Refused by the disk, the form stays as it is, with what was typed.
  if (!label_) {
    // Stays empty if addLabel() runs but makes no label, which keeps that case apart from a failed
    // save.
    std::optional<Label> created;
    if (!saveOrTell(this, "The label", [&] { created = labels.addLabel(boardId_, pickedColor_, name); })) return;
    if (!created) return;  // a viewer: the form stays as it is
    if (callbacks_.onCreated) callbacks_.onCreated(created->id());
    return;
  }
  const auto update = [&] { labels.updateLabel(label_->copyWith({.name = name, .colorValue = pickedColor_})); };
  if (!saveOrTell(this, "The label", update)) return;
  // Also after a refused change: the way back does not depend on the edit right.
  if (callbacks_.onDone) callbacks_.onDone();
}

void LabelForm::deleteLabelFromForm() {
  if (!label_) return;
  // A copy, because onDeleted may destroy the form, and label_ with it, while the id is still in
  // use.
  const std::string id = label_->id();
  container_.notifier(labelsProvider).deleteLabel(id);
  if (callbacks_.onDeleted) callbacks_.onDeleted(id);
}

bool LabelForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == name_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // May destroy the form through a callback, so nothing but the return follows. A blank name
      // saves nothing, yet the key is still consumed.
      submitLabelForm();
      return true;  // never the dialog's default button
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
