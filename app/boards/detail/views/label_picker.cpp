/*
 * Runs the labels popover as one dialog with two pages, a list and a form. creating_ and
 * editedLabel_ say which page is due; the methods that change them then call showMode(), which
 * builds that page from scratch. A tick comes back from its row as a signal, changes selected_,
 * rebuilds the rows and is reported through onChanged_. Typing in the search, a change of the
 * label list and a return from the form also lead to rebuildRows(), so the rows hold no state that
 * must be kept.
 */
#include "app/boards/detail/views/label_picker.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/model/colours/label_color.h"
#include "app/boards/detail/label_picker_rules.h"
#include "app/boards/detail/views/detail_field_style.h"
#include "app/boards/detail/views/filled_label_chip.h"
#include "app/boards/detail/views/label_form.h"
#include "app/boards/detail/views/popover_button.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/ui/widgets/slot_label.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {
namespace {

constexpr qreal kPickerRadius = 12;
constexpr int kPickerPadding = 16;

// A vertical scroller that lets the panel show through.
QScrollArea* pickerScrollArea() {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  return scroll;
}

}  // namespace

LabelPickerRow::LabelPickerRow(const Label& label, bool ticked, QWidget* parent)
    : QWidget(parent), labelId_(label.id()), name_(QString::fromStdString(label.name())) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  check_ = new QCheckBox;
  check_->setChecked(ticked);
  check_->setCursor(Qt::PointingHandCursor);
  check_->setAccessibleName(name_);
  // clicked comes only from the user, not from setChecked(), so building a ticked row does not
  // toggle it.
  connect(check_, &QCheckBox::clicked, this, &LabelPickerRow::toggled);
  row->addWidget(check_);
  // The label is captured by value, since the list it came from is gone once the rows are built;
  // its colour is worked out at each paint. A click on the chip does not move the tick itself: the
  // rebuilt row shows it.
  chip_ = new FilledLabelChip([name = name_] { return name; }, [label, this] { return labelColor(paletteOf(this), label); },
                              QFontMetrics(themeFont(FontFace::body, 600, 12)).height() + 10, 6,
                              [this] { emit toggled(); });
  row->addWidget(chip_, 1);
  edit_ = new PopoverIconButton(icons::edit, QStringLiteral("Edit label"));
  connect(edit_, &PopoverIconButton::clicked, this, &LabelPickerRow::editClicked);
  row->addWidget(edit_);
}

LabelPicker::LabelPicker(StateContainer& container, std::vector<std::string> selectedIds, std::string boardId,
                         Changed onChanged, QWidget* parent)
    : QDialog(parent),
      container_(container),
      boardId_(std::move(boardId)),
      onChanged_(std::move(onChanged)),
      selected_(std::move(selectedIds)) {
  setObjectName(QStringLiteral("labelPicker"));
  // Lets the corners outside the rounded panel drawn in paintEvent() stay see-through.
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedWidth(kWidth);
  setMaximumHeight(kMaxHeight);
  PanelShadow::attach(*this, kPickerRadius);

  auto* outer = new QVBoxLayout(this);
  // Leaves the 1 px border of the panel uncovered.
  outer->setContentsMargins(1, 1, 1, 1);
  outer->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(kPickerPadding, 14, kPickerPadding - 4, 10);
  header->setSpacing(8);
  back_ = new PopoverIconButton(icons::back, QStringLiteral("Back"));
  connect(back_, &PopoverIconButton::clicked, this, &LabelPicker::backToList);
  header->addWidget(back_);
  title_ = new SlotLabel(QString(), themeFont(FontFace::body, 400, 12), slotColor(&ThemePreset::textMuted));
  header->addWidget(title_, 1);
  close_ = new PopoverIconButton(icons::close, QStringLiteral("Close"));
  connect(close_, &PopoverIconButton::clicked, this, &QDialog::reject);
  header->addWidget(close_);
  outer->addLayout(header);

  listPage_ = new QWidget;
  auto* list = new QVBoxLayout(listPage_);
  list->setContentsMargins(kPickerPadding, 4, kPickerPadding, kPickerPadding);
  list->setSpacing(10);
  search_ = new QLineEdit;
  keepTextFieldPlain(search_);
  DetailFieldStyle::apply(search_, QStringLiteral("Search labels…"));
  QAction* searchIcon = search_->addAction(makeIcon(icons::search, paletteOf(this).preset.textMuted, 14),
                                           QLineEdit::LeadingPosition);
  // textEdited fires for typing but not for setText(), so text set by code does not filter the
  // rows.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
    query_ = text;  // as typed: a leading blank is part of the search
    rebuildRows();
  });
  list->addWidget(search_);
  rowsScroll_ = pickerScrollArea();
  list->addWidget(rowsScroll_);
  empty_ = new SlotLabel(QString(), themeFont(FontFace::body, 400, 12), slotColor(&ThemePreset::textMuted));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setContentsMargins(0, 8, 0, 8);
  list->addWidget(empty_);
  create_ = new PopoverButton(QStringLiteral("Create a new label"), false);
  connect(create_, &PopoverButton::clicked, this, &LabelPicker::startCreating);
  list->addWidget(create_);
  outer->addWidget(listPage_);

  formScroll_ = pickerScrollArea();
  outer->addWidget(formScroll_);

  // Registered after the widgets exist, as the handlers use them. The rows are rebuilt even while
  // the form is open, so the hidden list stays current.
  subscriptions_.push_back(container_.listen(labelsProvider, [this](const std::vector<Label>&) { rebuildRows(); }));
  subscriptions_.push_back(container_.listen(paletteProvider, [this, searchIcon](const ThemePalette& palette) {
    searchIcon->setIcon(makeIcon(icons::search, palette.preset.textMuted, 14));
    update();
  }));
  showMode();
}

QString LabelPicker::title() const { return title_->text(); }

LabelForm* LabelPicker::form() const { return form_.data(); }

std::vector<LabelPickerRow*> LabelPicker::rows() const {
  std::vector<LabelPickerRow*> shown;
  // isHidden() looks at the widget's own flag and not at its parents, so this also answers before
  // the dialog is shown.
  if (!rowsColumn_ || rowsScroll_->isHidden()) return shown;
  for (int i = 0; i < rowsColumn_->count(); ++i) {
    // The stretch after the last row has no widget, so the cast skips it.
    if (auto* row = qobject_cast<LabelPickerRow*>(rowsColumn_->itemAt(i)->widget())) shown.push_back(row);
  }
  return shown;
}

QString LabelPicker::emptyText() const { return empty_->isHidden() ? QString() : empty_->text(); }

void LabelPicker::toggleLabelSelection(const std::string& labelId) {
  // The rows are built from selected_, so it changes first; the report goes last, when the list
  // already agrees with the new selection.
  selected_ = toggledLabelSelection(std::move(selected_), labelId);
  rebuildRows();
  report();
}

void LabelPicker::report() {
  if (onChanged_) onChanged_(selected_);
}

// creating_ and a set editedLabel_ exclude each other: the method that sets one clears the other
// before showMode() reads them.
void LabelPicker::startCreating() {
  creating_ = true;
  editedLabel_.reset();
  showMode();
}

void LabelPicker::startEditing(const Label& label) {
  creating_ = false;
  editedLabel_ = label;
  showMode();
}

void LabelPicker::backToList() {
  creating_ = false;
  editedLabel_.reset();
  showMode();
}

void LabelPicker::rebuildRows() {
  // The old rows go later: one of them may be the sender of the change that rebuilds.
  if (QWidget* old = rowsScroll_->takeWidget()) old->deleteLater();
  auto* content = new QWidget;
  // rowsColumn_ pointed into the old content and is replaced in the same call, so rows() does not
  // read a layout that is about to go.
  rowsColumn_ = new QVBoxLayout(content);
  rowsColumn_->setContentsMargins(0, 0, 0, 0);
  rowsColumn_->setSpacing(6);
  const std::vector<Label> offered = labelsOfBoard(container_.read(labelsProvider), boardId_);
  const std::vector<Label> visible = labelsMatching(offered, query_);
  for (const Label& label : visible) {
    auto* row = new LabelPickerRow(label, std::ranges::find(selected_, label.id()) != selected_.end());
    const std::string id = label.id();
    connect(row, &LabelPickerRow::toggled, this, [this, id] { toggleLabelSelection(id); });
    connect(row, &LabelPickerRow::editClicked, this, [this, label] { startEditing(label); });
    rowsColumn_->addWidget(row);
  }
  rowsColumn_->addStretch(1);
  content->setAutoFillBackground(false);
  rowsScroll_->setWidget(content);
  // As tall as the rows, until the panel reaches its height; then the rows scroll.
  const int rowsHeight = content->sizeHint().height();
  // The limit is 620 - 170 = 450: rows of 200 px get 200, rows of 600 px get 450 and scroll.
  rowsScroll_->setFixedHeight(std::min(rowsHeight, kMaxHeight - 170));
  rowsScroll_->setVisible(!visible.empty());
  // Judged by the labels before the search: a board with three labels and no match says "Nothing
  // found", a board with none says "No labels yet".
  empty_->setText(offered.empty() ? QStringLiteral("No labels yet") : QStringLiteral("Nothing found"));
  empty_->setVisible(visible.empty());
}

// Brings the header and both pages in line with the mode. The form is made anew on each call, so
// input that was not saved is lost on the way back to the list.
void LabelPicker::showMode() {
  const bool formMode = isFormMode();
  back_->setVisible(formMode);
  title_->setText(!formMode ? QStringLiteral("// labels")
                            : (creating_ ? QStringLiteral("// new label") : QStringLiteral("// edit label")));
  // The form's own callbacks lead here, so the old form must outlive this call, which
  // deleteLater() ensures. form_ is cleared by hand because the QPointer would go on pointing to
  // the old form until then.
  if (QWidget* old = formScroll_->takeWidget()) old->deleteLater();
  form_ = nullptr;
  if (formMode) {
    LabelForm::Callbacks callbacks{
        .onDone = [this] { backToList(); },
        .onCreated =
            [this](const std::string& id) {
              // Added before showMode(), so the new label's row is built ticked. startCreating()
              // already cleared editedLabel_, so resetting creating_ is enough to leave the form.
              selected_.push_back(id);
              creating_ = false;
              showMode();
              report();
            },
        .onDeleted =
            [this](const std::string& id) {
              // Every occurrence: a deleted label must not stay on the task through a duplicate id.
              std::erase(selected_, id);
              editedLabel_.reset();
              showMode();
              report();
            }};
    // In create mode editedLabel_ is empty, which is how the form knows to make a new label.
    form_ = new LabelForm(container_, editedLabel_, boardId_, std::move(callbacks));
    formScroll_->setWidget(form_);
    // At most 620 - 60 = 560 px; a taller form scrolls.
    formScroll_->setFixedHeight(std::min(form_->sizeHint().height(), kMaxHeight - 60));
  } else {
    rebuildRows();
  }
  listPage_->setVisible(!formMode);
  formScroll_->setVisible(formMode);
}

void LabelPicker::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.surface);
  // Inset by half a pixel, so the 1 px line lies fully inside the widget and is not cut at its
  // edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPickerRadius, kPickerRadius);
}

// Changes of the selection reach the caller through onChanged, which may be empty, as report()
// checks it.
LabelPicker* showLabelPicker(QWidget* context, StateContainer& container, std::vector<std::string> selectedIds,
                             std::string boardId, LabelPicker::Changed onChanged) {
  auto* picker = new LabelPicker(container, std::move(selectedIds), std::move(boardId), std::move(onChanged));
  showPlainDialog(context, picker);
  // The search waits for a click: opening the popover does not start typing into it.
  picker->setFocus(Qt::PopupFocusReason);
  return picker;
}

}  // namespace velmora
