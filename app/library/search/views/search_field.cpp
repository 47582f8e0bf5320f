/*
 * Runs the search box: it turns typing, keys, presses and open requests into the state of a
 * results panel, and a chosen row into navigation. The text and selected_ are the source of truth;
 * rebuildPanel hands them to the panel together with freshly computed hits. The panel reports
 * hovering and clicks back through callbacks, which end in the same selection and activation code
 * as the keys. Activation resets the field before it opens a hit or a dialog. The panel is a child
 * of the window, not of the field, so closeSearchResults has to remove it along with the
 * application-wide press filter.
 */
#include "app/library/search/views/search_field.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "app/data/providers/core_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/library/search/recent_items_notifier.h"
#include "app/library/search/search_index.h"
#include "app/library/search/views/search_results_panel.h"
#include "app/library/tree/views/library_dialogs.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/ui/icons.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/hover_aware_widget.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {

namespace {
constexpr const char* kSearchActionId = "global.search";
}  // namespace

// The small round cross after the text.
class SearchClearButton : public HoverAwareWidget {
 public:
  explicit SearchClearButton(QWidget* parent) : HoverAwareWidget(parent) {
    setFixedSize(18, 18);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Clear"));
  }
  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isHovered() ? palette.preset.highlight : palette.preset.raisedStrong);
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    drawIcon(painter, rect(), icons::close, palette.preset.textSecondary, 11);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && onClick) onClick();
  }
};

// Closes the panel on any press outside it, letting the press through to what lies beneath.
class OutsidePressFilter : public QObject {
 public:
  OutsidePressFilter(QObject* parent, std::function<bool(const QPoint&)> isInside, std::function<void()> close)
      : QObject(parent), isInside_(std::move(isInside)), close_(std::move(close)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The type is checked before the cast. As the filter sits on the application, it also sees the
    // press delivered to the native window object, which is no widget and is passed over.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        !isInside_(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())) {
      close_();
    }
    // The press is never consumed, so the widget under it still reacts to the click that closes
    // the panel.
    return false;
  }

 private:
  std::function<bool(const QPoint&)> isInside_;
  std::function<void()> close_;
};

namespace {

constexpr int kFieldHeight = 34;
constexpr int kPanelGap = 6;

}  // namespace

SearchField::SearchField(StateContainer& container, Actions actions, QWidget* parent)
    : QWidget(parent), container_(container), actions_(std::move(actions)) {
  // Empty actions get a default here, so the rest of the class calls them without checking. This
  // default calls done before it returns, while a supplied one may call it later.
  if (!actions_.selectSpace) {
    actions_.selectSpace = [this](const std::string& spaceId, std::function<void()> done) {
      container_.notifier(currentSpaceIdProvider).selectSpace(spaceId);
      done();
    };
  }
  if (!actions_.goToRoute) actions_.goToRoute = [](const QString&) {};
  if (!actions_.openNewBoardDialog) actions_.openNewBoardDialog = [](QWidget*, const std::string&) {};
  if (!actions_.openNewBrainstormDialog) {
    actions_.openNewBrainstormDialog = [this](QWidget* context, const std::string& name) {
      showNewBrainstormDialog(context, container_, name);
    };
  }

  setFixedHeight(kFieldHeight);
  const ThemePreset& preset = paletteOf(this).preset;
  auto* layout = new QHBoxLayout(this);
  // The left margin leaves room for the icon that paintEvent draws from 10 to 26; the text starts
  // 8 pixels after it.
  layout->setContentsMargins(34, 0, 10, 0);
  layout->setSpacing(6);
  edit_ = new QLineEdit(this);
  keepTextFieldPlain(edit_);
  edit_->setFrame(false);
  edit_->setPlaceholderText(QStringLiteral("Jump to a file or space\u2026"));
  edit_->setFont(themeFont(FontFace::body, 400, 14));
  // The field sees the line edit's keys before the line edit does, which lets the arrows, Enter
  // and Escape steer the panel.
  edit_->installEventFilter(this);
  layout->addWidget(edit_, 1);
  clear_ = new SearchClearButton(this);
  clear_->onClick = [this] {
    // With signals on, clearing would run textChanged, which opens a panel when there is none.
    // Here an open panel is only refreshed, so the cross and the hint have to be swapped by hand.
    edit_->blockSignals(true);
    edit_->clear();
    edit_->blockSignals(false);
    selected_ = 0;
    clear_->hide();
    hint_->show();
    if (panel_) rebuildPanel();
  };
  clear_->hide();
  layout->addWidget(clear_, 0, Qt::AlignVCenter);
  hint_ = new QLabel(this);
  hint_->setFont(themeFont(FontFace::body, 500, 11));
  hint_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addWidget(hint_, 0, Qt::AlignVCenter);
  // Both calls use the child widgets, so they come after the line edit, the cross and the hint
  // have been made.
  applyColors(preset);
  showSearchBinding(container_.read(shortcutBindingsProvider));
  // A profile switch brings its own theme and its own bindings; the hint says the key in force.
  paletteChanges_ = container_.listen(paletteProvider, [this](const ThemePalette& palette) {
    applyColors(palette.preset);
  });
  bindingChanges_ = container_.listen(shortcutBindingsProvider, [this](const ShortcutBindings& bindings) {
    showSearchBinding(bindings);
  });
  connect(edit_, &QLineEdit::textChanged, this, &SearchField::textChanged);

  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Only a widget outside the field is remembered. Focus moving between the field's own children
    // would otherwise replace the widget that should get the keyboard back.
    if (now == edit_ && old && old != edit_ && !isAncestorOf(old)) focusBefore_ = old;
    if (now == edit_ || old == edit_) update();  // the border tells where the keys are
  });
  // The number itself is not used; a change of the provider is the request. The focus moves first,
  // so the previous holder is recorded before the panel opens.
  openRequests_ = container_.listen(searchOpenRequestProvider, [this](int) {
    edit_->setFocus(Qt::ShortcutFocusReason);
    toggleSearchPanel();
  });
}

void SearchField::applyColors(const ThemePreset& preset) {
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; padding: 0; "
                                      "margin: 0; }")
                           .arg(preset.text.name()));
  hint_->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 4px; padding: 1px 5px;")
                           .arg(preset.textMuted.name(), preset.raisedStrong.name()));
  update();
}

void SearchField::showSearchBinding(const ShortcutBindings& bindings) {
  const ShortcutBinding* binding = bindings.find(kSearchActionId);
  hint_->setText(binding ? QString::fromStdString(formatShortcut(*binding)) : QString());
  // isHidden asks whether the cross was hidden explicitly. isVisible would also be false while the
  // whole field is not yet on screen, and so could not tell the two states apart.
  hint_->setVisible(clear_->isHidden());
}

SearchResultsPanel* SearchField::panel() const { return panel_; }

SearchField::~SearchField() {
  // Requests stop first, so that none can open a new panel during the teardown. The panel must
  // then go, since it belongs to the window and its callbacks point to this field.
  openRequests_.cancel();
  closeSearchResults();
}

QSize SearchField::sizeHint() const { return QSize(360, kFieldHeight); }

QString SearchField::trimmedText() const { return edit_->text().trimmed(); }

// Computed anew on each call, from the ranked index for a text and from the recent items
// otherwise. Text of blanks alone counts as none. The panel, the row count and activation all use
// this list, so a row index means the same hit in each.
std::vector<SearchHit> SearchField::currentSearchHits() {
  const QString text = trimmedText();
  if (!text.isEmpty()) return searchHits(container_.read(searchIndexProvider), text.toStdString());
  return container_.read(recentHitsProvider);
}

int SearchField::searchRowCount() {
  const int hits = static_cast<int>(currentSearchHits().size());
  // A text without hits shows two create rows, which the keys can reach like hits. The message
  // line above them is not counted.
  if (hits == 0 && !trimmedText().isEmpty()) return 2;
  return hits;
}

// Opens the panel, or refreshes it when it is open already; it never closes it. That lets typing,
// a click and an open request all call it without knowing the panel's state.
void SearchField::toggleSearchPanel() {
  if (panel_) {
    rebuildPanel();
    return;
  }
  // The panel is placed relative to the field within its window, so a field that is not on screen
  // opens none.
  if (!isVisible() || !window()) return;
  panel_ = new SearchResultsPanel([this](int index) {
    // Without this check, each report for the row already selected would compute the hits and fill
    // the panel again.
    if (index == selected_) return;
    selected_ = index;
    rebuildPanel();
  }, [this](int index) { activateSearchResult(index); }, window());
  // Any press outside the panel closes it, and still reaches what it was meant for.
  outsidePresses_ = new OutsidePressFilter(
      this,
      [this](const QPoint& global) {
        return panel_ && QRect(panel_->mapToGlobal(QPoint(0, 0)), panel_->size()).contains(global);
      },
      [this] { closeSearchResults(); });
  qApp->installEventFilter(outsidePresses_);
  rebuildPanel();
  panel_->show();
  panel_->raise();
  update();
}

// May be called with nothing open. Both objects are deleted later rather than at once, because the
// call can come from the filter's own handler or from a click on one of the panel's rows.
void SearchField::closeSearchResults() {
  if (outsidePresses_) {
    qApp->removeEventFilter(outsidePresses_);
    outsidePresses_->deleteLater();
    // This is a plain pointer, unlike panel_, so it must be cleared by hand or a second close
    // would use the deleted filter.
    outsidePresses_ = nullptr;
  }
  if (panel_) {
    panel_->hide();
    panel_->deleteLater();
    panel_ = nullptr;
  }
  update();
}

void SearchField::resetSearchField() {
  // Signals stay off so that textChanged doesn't open or refresh a panel that is about to close.
  edit_->blockSignals(true);
  edit_->clear();
  edit_->blockSignals(false);
  clear_->hide();
  hint_->show();
  selected_ = 0;
  closeSearchResults();
  giveKeyboardBack();
}

// A field left without the focus would leave no widget with it: no key would work until the
// user clicked. The page under the field gets the keyboard back instead: the widget that had it,
// or else the nearest enclosing view that takes the focus.
void SearchField::giveKeyboardBack() {
  // When the focus has already moved elsewhere, for example through a click on another widget, it
  // is left there.
  if (!edit_->hasFocus()) return;
  QWidget* target = focusBefore_.data();
  focusBefore_.clear();
  if (target && target->window() == window() && target->isVisible() && target->isEnabled()) {
    target->setFocus(Qt::OtherFocusReason);
    return;
  }
  for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
    // Views that take the focus only by Tab are passed over; ClickFocus is also part of
    // StrongFocus and WheelFocus.
    if ((ancestor->focusPolicy() & Qt::ClickFocus) && ancestor->isEnabled()) {
      ancestor->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  edit_->clearFocus();
}

void SearchField::moveSearchSelection(int step) {
  const int count = searchRowCount();
  if (count == 0) return;
  // The selection stops at the ends and doesn't wrap: with three rows, Down on index 2 gives 3,
  // which is clamped back to 2.
  selected_ = std::clamp(selected_ + step, 0, count - 1);
  rebuildPanel();
}

void SearchField::activateSearchResult(int index) {
  // Hits and text are read before the reset, which empties the field; afterwards the same calls
  // would answer with the recent items and no text.
  const std::vector<SearchHit> hits = currentSearchHits();
  const QString text = trimmedText();
  if (!hits.empty()) {
    // An index outside the list does nothing and leaves the panel open.
    if (index < 0 || index >= static_cast<int>(hits.size())) return;
    const SearchHit hit = hits[static_cast<std::size_t>(index)];
    resetSearchField();
    openSearchHit(hit);
    return;
  }
  if (text.isEmpty()) return;
  resetSearchField();
  // Without hits the rows are the two create rows, in the order in which the panel adds them: 0 is
  // the brainstorm and 1 the board.
  if (index == 0) {
    actions_.openNewBrainstormDialog(this, text.toStdString());
  } else {
    actions_.openNewBoardDialog(this, text.toStdString());
  }
}

void SearchField::openSearchHit(const SearchHit& hit) {
  // The space switch may finish later, so the callback holds a guarded pointer and its own copy of
  // the hit. If the field is gone or hidden by then, the hit is not shown.
  const QPointer<SearchField> self(this);
  const auto show = [self, hit] {
    if (!self || !self->isVisible()) return;
    switch (hit.kind) {
      case HitKind::board: self->openBoardFromSearch(hit); break;
      case HitKind::brainstorm: self->openBrainstormFromSearch(hit); break;
      case HitKind::folder:
        // A folder has no page of its own: it is unfolded in the sidebar, which is switched to its
        // area and opened. It is not added to the recent items.
        self->container_.notifier(collapsedFoldersProvider).expandFolder(hit.id);
        self->container_.notifier(sidebarAreaProvider).set(SidebarArea::brainstorm);
        self->container_.notifier(sidebarOpenProvider).set(true);
        self->actions_.goToRoute(QStringLiteral("/brainstorm"));
        break;
      // Nothing more to show: the switch of space below is all that opening a space means.
      case HitKind::space: break;
    }
  };
  if (hit.spaceId != container_.read(currentSpaceIdProvider)) {
    actions_.selectSpace(hit.spaceId, show);
  } else {
    show();
  }
}

void SearchField::openBoardFromSearch(const SearchHit& hit) {
  // The selection is set before the route changes, so the location is shown with this board
  // already chosen.
  container_.notifier(selectedBoardIdProvider).set(hit.id);
  container_.notifier(recentItemsProvider).addRecentItem(HitKind::board, hit.id);
  container_.notifier(sidebarAreaProvider).set(SidebarArea::boards);
  actions_.goToRoute(QStringLiteral("/tasks"));
}

void SearchField::openBrainstormFromSearch(const SearchHit& hit) {
  container_.notifier(selectedBrainstormIdProvider).set(hit.id);
  container_.notifier(recentItemsProvider).addRecentItem(HitKind::brainstorm, hit.id);
  container_.notifier(sidebarAreaProvider).set(SidebarArea::brainstorm);
  actions_.goToRoute(QStringLiteral("/brainstorm"));
}

void SearchField::textChanged() {
  const bool empty = edit_->text().isEmpty();
  clear_->setVisible(!empty);
  hint_->setVisible(empty);
  // The old index belonged to another list of rows, so new text starts again at the best hit.
  selected_ = 0;
  toggleSearchPanel();
}

void SearchField::rebuildPanel() {
  if (!panel_) return;
  // The width is set before the content, as showContent keeps the width and works out only the
  // height.
  placePanel();
  panel_->showContent({trimmedText(), currentSearchHits(), selected_});
}

void SearchField::placePanel() {
  if (!panel_) return;
  // The panel's parent is the window, so the point under the field is mapped to window
  // coordinates: 34 for the field plus 6 for the gap, 40 pixels below its top.
  const QPoint topLeft = mapTo(window(), QPoint(0, height() + kPanelGap));
  panel_->move(topLeft);
  panel_->resize(width(), panel_->height());
}

void SearchField::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placePanel();
}

bool SearchField::handleSearchKey(int key) {
  switch (key) {
    case Qt::Key_Down: moveSearchSelection(1); return true;
    case Qt::Key_Up: moveSearchSelection(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: activateSearchResult(selected_); return true;
    case Qt::Key_Escape:
      // Escape works in two steps: the first press empties the text and keeps an open panel, now
      // with the recent items; the next one closes it and gives the keyboard back.
      if (!edit_->text().isEmpty()) {
        edit_->blockSignals(true);
        edit_->clear();
        edit_->blockSignals(false);
        clear_->hide();
        hint_->show();
        selected_ = 0;
        rebuildPanel();
      } else {
        resetSearchField();
      }
      return true;
    default: return false;
  }
}

bool SearchField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    return handleSearchKey(static_cast<QKeyEvent*>(event)->key());
  }
  if (watched == edit_ && event->type() == QEvent::MouseButtonPress) {
    // Opens the panel also when the field already has the focus. The press still goes on to the
    // line edit, which places the cursor.
    toggleSearchPanel();
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

void SearchField::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A text field marks its focus with its border in the accent, as the others do.
  const QColor border = edit_->hasFocus() ? resolveAccentColor(palette) : panel_ ? palette.preset.borderStrong : palette.preset.border;
  painter.setPen(QPen(border, edit_->hasFocus() ? 2 : 1));
  painter.setBrush(palette.preset.field);
  // The inset is half the pen's width, 1 for a pen of 2 and 0.5 for a pen of 1, so the whole
  // stroke falls inside the widget.
  const double inset = edit_->hasFocus() ? 1 : 0.5;
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
  drawIcon(painter, QRectF(10, height() / 2 - 8, 16, 16), icons::search, palette.preset.textMuted, 15);
}

}  // namespace velmora
