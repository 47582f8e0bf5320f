/*
 * Shows one checklist and turns each user edit into a changed copy that goes out through
 * onChange_. The view does not update checklist_ itself: the owner stores the copy and calls
 * setChecklist, which redraws title, progress and item rows through rebuild. Title editing swaps
 * the label for a temporary field and watches the whole application for presses outside it. The
 * progress bar at the end is a plain painted widget that rebuild feeds with the two counts.
 */
#include "app/boards/detail/views/checklist_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/boards/detail/checklist_rules.h"
#include "app/boards/detail/views/detail_field_style.h"
#include "app/boards/detail/views/detail_icon_button.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/plain_text_input.h"
#include "app/ui/widgets/layout_emptying.h"

namespace velmora {

namespace {

// A title shown as text that starts editing when clicked.
class ClickableTitle : public SlotLabel {
 public:
  ClickableTitle(std::function<void()> onClick)
      : SlotLabel(QString(), bodyFont(13, 600), slotColor(&ThemePreset::text)), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // The callback hides this label while the handler still runs, which works because the label is
  // hidden and not deleted.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// An item title, struck through in the muted colour once done.
class ItemTitle : public SlotLabel {
 public:
  ItemTitle(const ChecklistItem& item)
      : SlotLabel(QString::fromStdString(item.title()), bodyFont(13),
                  slotColor(item.isCompleted() ? &ThemePreset::textMuted : &ThemePreset::text)) {
    QFont font = this->font();
    // Set once per label: rebuild creates new item titles after each change, so no later update is
    // needed here.
    font.setStrikeOut(item.isCompleted());
    setFont(font);
    setWordWrap(true);
  }
};

}  // namespace

// Both callbacks are called without a check for an empty function, so the owner must supply them.
ChecklistView::ChecklistView(Checklist checklist, std::function<void(const Checklist&)> onChange,
                             std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), checklist_(std::move(checklist)), onChange_(std::move(onChange)),
      onDelete_(std::move(onDelete)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  header_ = new QHBoxLayout;
  header_->setSpacing(0);
  header_->addWidget(new GlyphView(icons::checklist, 14, slotColor(&ThemePreset::textMuted)));
  header_->addSpacing(8);
  title_ = new ClickableTitle([this] { startTitleEditing(); });
  header_->addWidget(title_, 1);
  progress_ = new SlotLabel(QString(), bodyFont(12), slotColor(&ThemePreset::textSecondary));
  progress_->setContentsMargins(8, 0, 0, 0);
  header_->addWidget(progress_);
  header_->addSpacing(4);
  delete_ = new DetailIconButton(icons::close, "Delete checklist");
  connect(delete_, &DetailIconButton::clicked, this, [this] { onDelete_(); });
  header_->addWidget(delete_);
  column->addLayout(header_);
  column->addSpacing(10);

  // The bar sits in its own widget together with the 12 px gap below it, so hiding barRow_ for an
  // empty checklist removes the gap too.
  barRow_ = new QWidget;
  auto* barColumn = new QVBoxLayout(barRow_);
  barColumn->setContentsMargins(0, 0, 0, 12);
  bar_ = new ChecklistProgressBar;
  barColumn->addWidget(bar_);
  column->addWidget(barRow_);

  items_ = new QVBoxLayout;
  items_->setSpacing(0);
  column->addLayout(items_);
  column->addSpacing(8);

  addField_ = new QLineEdit;
  keepTextFieldPlain(addField_);
  DetailFieldStyle::apply(addField_, "Add an item");
  addField_->setAccessibleName(QStringLiteral("Add an item"));
  connect(addField_, &QLineEdit::returnPressed, this, &ChecklistView::addChecklistItem);
  column->addWidget(addField_);
  // Comes last because it fills the title, progress, bar and row layout created above.
  rebuild();
}

// The view can be destroyed during a title edit, while its filter is still on the application.
// When no filter is installed, this call does nothing.
ChecklistView::~ChecklistView() { qApp->removeEventFilter(this); }

// A title edit under way survives this: rebuild changes the text of the hidden label and leaves
// titleField_ as typed.
void ChecklistView::setChecklist(Checklist checklist) {
  checklist_ = std::move(checklist);
  rebuild();
}

void ChecklistView::rebuild() {
  title_->setText(QString::fromStdString(checklist_.title()));
  const std::size_t total = checklist_.items().size();
  const std::size_t done = checklistDoneCount(checklist_);
  progress_->setText(QStringLiteral("%1/%2").arg(done).arg(total));
  progress_->setVisible(total > 0);
  barRow_->setVisible(total > 0);
  bar_->setProgress(done, total);

  // The rows are deleted later, not at once, because rebuild can run inside a signal of one of
  // them: a toggled box calls onChange_, and the owner may answer with setChecklist before that
  // call returns.
  emptyLayout(*items_, LeavingWidgets::deletedLater);
  for (const ChecklistItem& item : checklist_.items()) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 4);
    line->setSpacing(0);
    auto* box = new QCheckBox;
    box->setFixedSize(22, 22);
    // Set before toggled is connected; otherwise each completed item would report a change while
    // the rows are being built.
    box->setChecked(item.isCompleted());
    box->setAccessibleName(QString::fromStdString(item.title()));
    // The handlers hold their own copy of the id, since `item` refers into checklist_, which
    // setChecklist replaces.
    const std::string id = item.id();
    connect(box, &QCheckBox::toggled, this, [this, id](bool checked) { toggleChecklistItem(id, checked); });
    line->addWidget(box);
    line->addSpacing(10);
    line->addWidget(new ItemTitle(item), 1);
    auto* remove = new DetailIconButton(icons::close, "Delete item");
    connect(remove, &DetailIconButton::clicked, this, [this, id] { deleteChecklistItem(id); });
    line->addWidget(remove);
    items_->addWidget(row);
  }
}

// isHidden looks at the label's own state, so the text is also available while the view itself is
// not on screen. An empty checklist gives an empty text.
QString ChecklistView::progressText() const { return progress_->isHidden() ? QString() : progress_->text(); }

QCheckBox* ChecklistView::itemCheckBox(int index) const {
  // itemAt gives null for an index outside the rows, which makes the result null as well.
  QLayoutItem* row = items_->itemAt(index);
  return row ? row->widget()->findChild<QCheckBox*>() : nullptr;
}

DetailIconButton* ChecklistView::itemDeleteButton(int index) const {
  QLayoutItem* row = items_->itemAt(index);
  return row ? row->widget()->findChild<DetailIconButton*>() : nullptr;
}

void ChecklistView::startTitleEditing() {
  // A second field would overwrite the pointer to the first and leave that one in the header.
  if (titleField_) return;
  titleField_ = new QLineEdit(QString::fromStdString(checklist_.title()));
  keepTextFieldPlain(titleField_);
  DetailFieldStyle::apply(titleField_, QString(), 6);
  titleField_->setFont(bodyFont(13, 600));
  connect(titleField_, &QLineEdit::returnPressed, this, &ChecklistView::renameChecklist);
  title_->hide();
  // The field goes in at the index of the hidden label and with the same stretch, so the progress
  // text and the delete button stay in place.
  header_->insertWidget(header_->indexOf(title_), titleField_, 1);
  titleField_->show();
  titleField_->setFocus(Qt::OtherFocusReason);
  titleField_->selectAll();
  // A press anywhere outside the field ends the edit, also on parts that take no focus.
  qApp->installEventFilter(this);
}

void ChecklistView::renameChecklist() {
  if (!titleField_) return;
  // The text is read before endTitleEditing, which clears titleField_. onChange_ comes last, so
  // the view is already out of edit mode when the owner calls back into it. A second call finds no
  // field and does nothing.
  const QString text = titleField_->text();
  endTitleEditing();
  if (std::optional<Checklist> renamed = velmora::renamedChecklist(checklist_, text)) onChange_(*renamed);
}

void ChecklistView::endTitleEditing() {
  qApp->removeEventFilter(this);
  QLineEdit* field = std::exchange(titleField_, nullptr);
  header_->removeWidget(field);
  field->hide();
  // Deleted later because the field's own returnPressed signal may be what led here.
  field->deleteLater();
  title_->show();
}

bool ChecklistView::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees events of all objects in the application, and a press also reaches window
  // objects, so non-widgets are passed over. The press is not consumed and goes on to its target.
  if (titleField_ && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    // The test is by position, not by focus: for a field at global (100, 50), a press at (90, 60)
    // maps to (-10, 10), lies outside and ends the edit with a rename.
    if (!titleField_->rect().contains(titleField_->mapFromGlobal(global))) renameChecklist();
  }
  return QWidget::eventFilter(watched, event);
}

void ChecklistView::addChecklistItem() {
  const std::optional<Checklist> added = checklistWithNewItem(checklist_, addField_->text());
  if (!added) return;
  const QString typed = addField_->text();
  // The count is compared after onChange_ returns, so the owner has to call setChecklist within
  // that call. Starting from 2 items, a count of 3 leaves the field empty, while a count still at
  // 2 brings the typed text back unless something new is in the field.
  const std::size_t before = checklist_.items().size();
  addField_->clear();
  addField_->setFocus(Qt::OtherFocusReason);
  onChange_(*added);
  // A store that did not happen (the disk refused it) gives no new item: the text comes back.
  if (checklist_.items().size() == before && addField_->text().isEmpty()) addField_->setText(typed);
}

void ChecklistView::toggleChecklistItem(const std::string& itemId, std::optional<bool> completed) {
  onChange_(checklistWithItemToggled(checklist_, itemId, completed));
}

void ChecklistView::deleteChecklistItem(const std::string& itemId) {
  onChange_(checklistWithoutItem(checklist_, itemId));
}

ChecklistProgressBar::ChecklistProgressBar(QWidget* parent) : QWidget(parent) { setFixedHeight(4); }

void ChecklistProgressBar::setProgress(std::size_t done, std::size_t total) {
  done_ = done;
  total_ = total;
  update();
}

// The cast comes before the division, so 3 of 4 gives 0.75 instead of an integer 0; a total of 0
// is answered first to avoid dividing by it.
qreal ChecklistProgressBar::share() const { return total_ == 0 ? 0 : static_cast<qreal>(done_) / total_; }

QColor ChecklistProgressBar::barColor() const {
  // Without the check on total_, an empty checklist (0 of 0) would count as done and turn green.
  return total_ > 0 && done_ == total_ ? kDoneGreen : resolveAccentColor(paletteOf(this));
}

void ChecklistProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(paletteOf(this).preset.field);
  painter.drawRoundedRect(rect(), 2, 2);
  if (share() <= 0) return;
  painter.setBrush(barColor());
  // Drawn over the full-width track: at a width of 200 and 3 of 4 done, the filled part is 150
  // wide.
  painter.drawRoundedRect(QRectF(0, 0, width() * share(), height()), 2, 2);
}

}  // namespace velmora
