/*
 * Builds the form that creates or edits one event and writes the result to the events provider.
 * The date, time, pin and category controls store their value in state_ as they change, while the
 * title is read from its field only at saving; eventFromDialog then turns both into an Event. The
 * chips are thrown away and rebuilt from categoriesProvider and state_, so which one is marked is
 * decided by state_. Focus, the default category and closing for a deleted event wait for the next
 * event loop pass. openEventDialog begins the undo step before it constructs the dialog and
 * records it on finished.
 */
#include "app/weekplan/screen/views/event_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/dialogs/views/dialog_parts.h"
#include "app/theme/color_rules.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/color_button.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/model/weekplan/categories/categories_provider.h"
#include "app/model/weekplan/events/events_provider.h"
#include "app/weekplan/screen/views/category_chip.h"
#include "app/weekplan/screen/views/date_field.h"
#include "app/weekplan/screen/views/pin_toggle.h"
#include "app/weekplan/screen/views/time_field.h"
#include "app/weekplan/undo/week_plan_undo.h"
#include "app/ui/widgets/plain_text_input.h"
#include "app/ui/widgets/user_write.h"
#include "app/ui/widgets/toast.h"

namespace velmora {

namespace {
constexpr int kDialogPadding = 24;
constexpr int kSectionGap = 20;
constexpr int kChipSpacing = 8;

// HexArgb writes #AARRGGBB, which Qt style sheets read, so a translucent theme colour keeps its
// alpha: half-transparent red becomes #80ff0000.
QString cssColor(const QColor& color) { return color.name(QColor::HexArgb); }

// A caption in the muted colour with its content 8 px below.
QWidget* eventDialogSection(const QString& caption, QWidget* content, const ThemePalette& palette) {
  // No parent is given here. The layout makes label and content children of the section, and the
  // caller's layout takes the section in turn, so the dialog ends up owning the whole tree.
  auto* section = new QWidget;
  auto* layout = new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* label = new QLabel(caption);
  label->setFont(themeFont(FontFace::body, 400, 12));
  label->setStyleSheet(QString("color: %1;").arg(cssColor(palette.preset.textMuted)));
  layout->addWidget(label);
  layout->addWidget(content);
  return section;
}

// A line edit in the dialog's style. On focus the border grows from 1 to 2 px while the side
// padding shrinks from 10 to 9, so the text stays 11 px from the edge and does not jump.
QLineEdit* eventDialogField(const QString& hint, qreal pixelSize, const ThemePalette& palette) {
  auto* field = new QLineEdit;
  keepTextFieldPlain(field);
  field->setPlaceholderText(hint);
  field->setFont(themeFont(FontFace::body, 400, pixelSize));
  field->setMinimumHeight(40);
  const ThemePreset& p = palette.preset;
  // The field's own style would drop the accent border that marks the focus of every other field.
  field->setStyleSheet(QString("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                               " padding: 0 10px; } QLineEdit:focus { border: 2px solid %4; padding: 0 9px; }")
                           .arg(cssColor(p.field), cssColor(p.text), cssColor(p.border),
                                cssColor(resolveAccentColor(palette))));
  return field;
}

// The chips of the categories in rows, 8 px apart both ways.
class CategoryChipFlow : public QWidget {
 public:
  using QWidget::QWidget;

  // Placing the chips here is needed besides updateGeometry(): when the new set needs the same
  // height as the old one, no resize event has to follow and the new chips would stay unplaced.
  void setChips(std::vector<CategoryChip*> chips) {
    chips_ = std::move(chips);
    updateGeometry();
    place(width());
  }
  // Rows wrap, so the height depends on the width; this makes the surrounding layout ask
  // heightForWidth().
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(width, false); }
  // The width left inside the dialog's padding, 520 - 2 * 24 = 472, and the height the rows take
  // at that width.
  QSize sizeHint() const override { return {EventDialog::kWidth - 2 * kDialogPadding, heightForWidth(EventDialog::kWidth - 2 * kDialogPadding)}; }

 protected:
  void resizeEvent(QResizeEvent*) override { place(width()); }

 private:
  // Runs the chips from left to right, wraps them and returns the height used. With move false it
  // only measures, so heightForWidth() and the real placement cannot disagree. At width 472, three
  // chips of 200 x 30 go to x = 0 and x = 208, and the third, which would end at 616, wraps to y =
  // 38; the height is 68.
  int place(int width, bool move = true) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (CategoryChip* chip : chips_) {
      const QSize size = chip->sizeHint();
      // A chip wider than the whole row stays at the row's start. Without the x > 0 test such a
      // chip in first place would wrap as well and leave an empty gap above itself.
      if (x > 0 && x + size.width() > width) {
        x = 0;
        y += rowHeight + kChipSpacing;
        rowHeight = 0;
      }
      if (move) chip->setGeometry(QRect(QPoint(x, y), size));
      x += size.width() + kChipSpacing;
      rowHeight = std::max(rowHeight, size.height());
    }
    return chips_.empty() ? 0 : y + rowHeight;
  }

  // Plain pointers to child widgets. EventDialog schedules the old chips for deletion and hands
  // over the new list in the same call, so no deleted chip is left in here.
  std::vector<CategoryChip*> chips_;
};
}  // namespace

// state_ is worked out from event_, not from the moved-from parameter, so event_ has to stay
// declared before state_ in the class.
EventDialog::EventDialog(StateContainer& container, std::optional<Event> event, std::optional<DateTime> day,
                         QWidget* parent)
    : QDialog(parent),
      container_(&container),
      event_(std::move(event)),
      state_(initialEventDialogState(event_, day, DateTime::now())) {
  setObjectName("eventDialog");
  setFocusPolicy(Qt::StrongFocus);
  setFixedWidth(kWidth);
  PanelShadow::attach(*this, kDialogSurfaceRadius);
  const ThemePalette& palette = paletteOf(this);
  const ThemePreset& p = palette.preset;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kDialogPadding, kDialogPadding, kDialogPadding, kDialogPadding);
  column->setSpacing(kSectionGap);

  auto* titleRow = new QWidget;
  auto* titleLayout = new QHBoxLayout(titleRow);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  titleLayout->setSpacing(8);
  title_ = eventDialogField(tr("Enter title..."), 14, palette);
  title_->setObjectName("eventTitle");
  title_->setText(event_ ? QString::fromStdString(event_->title()) : QString());
  pin_ = new PinToggle(state_.isPinned);
  // state_ holds the truth and the button is only told the result, so a save reads the flag
  // without asking the button.
  connect(pin_, &QPushButton::clicked, this, [this] {
    state_.isPinned = !state_.isPinned;
    pin_->setPinned(state_.isPinned);
  });
  titleLayout->addWidget(title_, 1);
  titleLayout->addWidget(pin_);
  column->addWidget(eventDialogSection("// event title", titleRow, palette));

  auto* whenRow = new QWidget;
  auto* whenLayout = new QHBoxLayout(whenRow);
  whenLayout->setContentsMargins(0, 0, 0, 0);
  whenLayout->setSpacing(16);
  // Both fields report through a callback, so state_ is current at any moment and saving does not
  // read the fields again.
  dateField_ = new DateField(state_.startDate, [this](const DateTime& date) { state_.startDate = date; });
  timeField_ = new TimeField(state_.startTime, [this](const std::string& time) { state_.startTime = time; });
  whenLayout->addWidget(eventDialogSection("// date", dateField_, palette), 1);
  whenLayout->addWidget(eventDialogSection("// time", timeField_, palette), 1);
  column->addWidget(whenRow);

  auto* categories = new QWidget;
  auto* categoriesLayout = new QVBoxLayout(categories);
  categoriesLayout->setContentsMargins(0, 0, 0, 0);
  categoriesLayout->setSpacing(12);
  chipArea_ = new CategoryChipFlow;
  categoriesLayout->addWidget(chipArea_);
  auto* addRow = new QHBoxLayout;
  addRow->setSpacing(8);
  newCategory_ = eventDialogField(tr("New category..."), 12, palette);
  newCategory_->setObjectName("newCategory");
  newCategoryColor_ = new ColorButton(container, state_.newCategoryColorIndex, std::nullopt, 24);
  // This colour is for the category about to be added. The event's own colorIndex changes only
  // once a category is selected or the selected one is recoloured.
  connect(newCategoryColor_, &ColorButton::selected, this, [this](std::int64_t value) {
    state_.newCategoryColorIndex = value;
    newCategoryColor_->setValue(value);
  });
  addCategory_ = new QPushButton;
  addCategory_->setObjectName("addCategory");
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit
  // would click one of them besides emitting returnPressed. It is off here and on the footer
  // buttons, which leaves Enter to the returnPressed connections below.
  addCategory_->setAutoDefault(false);
  addCategory_->setFixedSize(40, 40);
  addCategory_->setCursor(Qt::PointingHandCursor);
  const QColor accent = resolveAccentColor(palette);
  addCategory_->setIcon(makeIcon(icons::plus, contrastTextColor(accent), 16));
  addCategory_->setStyleSheet(QString("QPushButton { background: %1; border: none; border-radius: 8px; }").arg(cssColor(accent)));
  connect(addCategory_, &QPushButton::clicked, this, &EventDialog::addCategoryFromField);
  addRow->addWidget(newCategory_, 1);
  addRow->addWidget(newCategoryColor_);
  addRow->addWidget(addCategory_);
  categoriesLayout->addLayout(addRow);
  column->addWidget(eventDialogSection("// category", categories, palette));

  auto* footer = new QHBoxLayout;
  footer->setSpacing(12);
  footer->addStretch();
  cancel_ = new QPushButton(tr("cancel"));
  cancel_->setObjectName("cancelEvent");
  save_ = new QPushButton(event_ ? tr("update event") : tr("save event"));
  save_->setObjectName("saveEvent");
  for (QPushButton* button : {cancel_, save_}) {
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(themeFont(FontFace::body, 500, 13));
    button->setMinimumHeight(36);
  }
  cancel_->setStyleSheet(QString("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                 " border-radius: 8px; padding: 0 16px; }")
                             .arg(cssColor(p.textSecondary), cssColor(p.border)));
  save_->setStyleSheet(QString("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                               " padding: 0 16px; }")
                           .arg(cssColor(accent), cssColor(contrastTextColor(accent))));
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(save_, &QPushButton::clicked, this, &EventDialog::saveEventFromDialog);
  // Enter in a field does what its row is for: the title saves the event, a new category is added.
  connect(title_, &QLineEdit::returnPressed, this, &EventDialog::saveEventFromDialog);
  connect(newCategory_, &QLineEdit::returnPressed, this, &EventDialog::addCategoryFromField);
  footer->addWidget(cancel_);
  footer->addWidget(save_);
  column->addLayout(footer);

  // The callback needs chipArea_, so listening starts after the form is built. The subscriptions
  // are kept in watches_ because their callbacks capture this.
  watches_.push_back(container.listen(categoriesProvider, [this](const auto&) { rebuildChips(); }));
  if (event_) {
    // The edited event can go while the dialog is open (a sync, the API, an undo elsewhere): a
    // save would bring it back, so the dialog closes and says why.
    watches_.push_back(container.listen(eventsProvider, [this](const std::vector<Event>& events) {
      const auto isEdited = [this](const Event& each) { return each.id() == event_->id(); };
      // Once a close is scheduled, further changes of the list must not queue another one with
      // another toast.
      if (closingForGoneEvent_ || std::ranges::any_of(events, isEdited)) return;
      closingForGoneEvent_ = true;
      // The close waits for the event loop so that the dialog does not go away in the middle of
      // the provider's notification. The user may have closed it by then, in which case there is
      // nothing to reject and no toast.
      QTimer::singleShot(0, this, [self = QPointer<EventDialog>(this)] {
        if (!self || !self->isVisible()) return;
        // Taken before reject(), so the toast does not depend on a dialog that has closed. A
        // dialog without a parent closes without a toast.
        QWidget* under = self->parentWidget() ? self->parentWidget()->window() : nullptr;
        self->reject();
        if (under) showToast(under, QStringLiteral("This event was deleted"), 220, 2500);
      });
    }));
  }
  rebuildChips();
}

std::vector<CategoryChip*> EventDialog::chips() const { return chips_; }

void EventDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A new event starts with its title: the caret is there and typing names the event. An event
  // opened to be changed waits for a click, so a key pressed on opening goes to the dialog.
  QPointer<EventDialog> self = this;
  // Put off by one event loop pass, so the focus is set after the show has been handled.
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    if (self->event_) {
      self->setFocus(Qt::OtherFocusReason);
    } else {
      self->title_->setFocus(Qt::OtherFocusReason);
    }
  });
}

// Replaces the chips instead of updating them, so names, colours and the selected mark are all
// fresh. It runs both directly and from the categories listener; a second run after one action
// gives the same chips again.
void EventDialog::rebuildChips() {
  // A chip may be telling us about itself from inside its own event.
  for (CategoryChip* chip : chips_) {
    // deleteLater() takes effect only back in the event loop, so the old chip is hidden now or it
    // would show together with the new ones.
    chip->hide();
    chip->deleteLater();
  }
  chips_.clear();
  for (const Category& category : container_->read(categoriesProvider)) {
    auto* chip = new CategoryChip(
        *container_, category, state_.category == category.id(),
        CategoryChip::Actions{
            .select = [this, category] { selectCategory(category); },
            .recolor =
                [this, category](std::int64_t value) {
                  // The event follows the new colour when this category is the chosen one. state_
                  // is set before the provider, because the provider's change rebuilds the chips
                  // from it.
                  if (state_.category == category.id()) state_.colorIndex = value;
                  container_->notifier(categoriesProvider).recolorCategory(category.copyWith({.colorIndex = value}));
                },
            .remove = [this, category] { deleteCategory(category); },
            .hover =
                [this, id = category.id()](bool hovered) {
                  // Leaving clears the id only while it is still this chip's. If the pointer's
                  // arrival on the next chip is reported first, the late leave of this one must
                  // not wipe the newer id.
                  if (hovered) {
                    state_.hoveredCategoryId = id;
                  } else if (state_.hoveredCategoryId == id) {
                    state_.hoveredCategoryId.reset();
                  }
                }},
        chipArea_);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    chip->show();
    chips_.push_back(chip);
  }
  // The header knows chipArea_ only as a QWidget, since the flow class is local to this file. The
  // constructor creates exactly that class, which is what makes the cast valid.
  static_cast<CategoryChipFlow*>(chipArea_)->setChips(chips_);
  scheduleDefaultCategory();
}

// Picks a category when none is chosen and there is one to pick. The rebuild in the constructor
// runs before the dialog is shown, so the choice waits for the event loop and reads the categories
// anew. The rebuild that follows calls this again, but with a category set it returns at the first
// line.
void EventDialog::scheduleDefaultCategory() {
  if (state_.category || container_->read(categoriesProvider).empty()) return;
  QPointer<EventDialog> self = this;
  QTimer::singleShot(0, this, [self] {
    if (!self || !self->isVisible()) return;
    if (selectDefaultCategory(self->state_, self->container_->read(categoriesProvider))) self->rebuildChips();
  });
}

// The event takes over the category's colour together with its id, and the rebuild moves the
// selected mark.
void EventDialog::selectCategory(const Category& category) {
  state_.category = category.id();
  state_.colorIndex = category.colorIndex();
  rebuildChips();
}

void EventDialog::deleteCategory(const Category& category) {
  // state_ lets go of the category first, while the list passed in still contains it; a rebuild
  // set off by the deletion then finds no selection pointing to a missing category.
  releaseDeletedCategory(state_, category.id(), container_->read(categoriesProvider));
  // The category can be the copy held by a chip's callback. Its chip is removed with
  // deleteLater(), so the copy survives a rebuild that happens during this call.
  container_->notifier(categoriesProvider).deleteCategory(category.id());
  rebuildChips();
}

// A name of only spaces is trimmed to nothing and ignored. Otherwise the new category is selected
// at once; the field is emptied, but the chosen colour stays for the next one.
void EventDialog::addCategoryFromField() {
  const std::string name = newCategory_->text().trimmed().toStdString();
  if (name.empty()) return;
  const Category created = container_->notifier(categoriesProvider).addCategory(state_.newCategoryColorIndex, name);
  newCategory_->clear();
  selectCategory(created);
}

void EventDialog::saveEventFromDialog() {
  const std::optional<Event> built = eventFromDialog(state_, title_->text().toStdString(), event_);
  // Nothing can be built from the form as it stands, so nothing is written and the dialog stays
  // open.
  if (!built) return;
  EventsNotifier& events = container_->notifier(eventsProvider);
  // The dialog stays open with what was typed when the event does not reach the disk.
  const bool saved = saveOrTell(this, "The event", [&] {
    if (event_) {
      events.saveEditedEvent(*built);
    } else {
      events.createEvent(*built);
    }
  });
  // The dialog may have been closed while the save ran. Accepting it again would emit finished
  // once more, and finished is what records the undo step.
  if (saved && isVisible()) accept();
}

void EventDialog::paintEvent(QPaintEvent*) { paintDialogSurface(*this, paletteOf(this)); }

EventDialog* openEventDialog(QWidget* context, StateContainer& container, std::optional<Event> event,
                             std::optional<DateTime> day) {
  // Whatever the dialog stores while it is open is one step, kept only when it changed an event.
  const std::uint64_t step = beginWeekPlanEdit(container);
  auto* dialog = new EventDialog(container, std::move(event), day);
  // The raw pointer is kept until the dialog finishes, so the container has to outlive the dialog.
  StateContainer* state = &container;
  // Save, Cancel and the close for a deleted event all end in finished, so each of them completes
  // the step begun above.
  QObject::connect(dialog, &QDialog::finished, dialog, [state, step] { recordWeekPlanEdit(*state, step); });
  showPlainDialog(context, dialog);
  return dialog;
}

}  // namespace velmora
