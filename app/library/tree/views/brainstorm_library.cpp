/*
 * Shows the library tree as a column of row widgets and runs the pointer gestures on them. A
 * change in a watched provider or in the filter text makes the whole column anew from
 * buildLibraryTree, carrying the keyboard focus over by row key. Rows report press, move and
 * release here: a press ends as a tap, is dropped when it strays, or becomes a drag when its
 * long-press timer fires. During a drag the row under the pointer is found by position, and the
 * drop is handed to that row.
 */
#include "app/library/tree/views/brainstorm_library.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/data/providers/derived_providers.h"
#include "app/data/providers/selection_providers.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/folder_list_notifier.h"
#include "app/library/tree/views/library_dialogs.h"
#include "app/library/tree/views/library_row_views.h"
#include "app/ui/drag/drag_pointer_report.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/focus_order.h"

namespace velmora {
namespace {

// A press that moves further than this before its long press ends is neither a tap nor a drag.
constexpr int kPressSlop = 8;
constexpr int kBrainstormChipWidth = 200;
const QColor kFolderChipIconColor(0xF5, 0x9E, 0x0B);

// The card under the pointer while a drag lasts; it lets every pointer event through.
class LibraryDragChip : public QWidget {
 public:
  // A folder chip grows with its name, while a brainstorm chip has a fixed width and shortens a
  // long name. The text box starts at 34 and is 44 narrower than the chip, so a folder name 80
  // wide gives a chip of 126 and a box of 82, and a brainstorm name gets 156. Being a child of the
  // window, the chip can be drawn outside the library.
  LibraryDragChip(QWidget* window, QString text, bool folder) : QWidget(window), text_(std::move(text)), folder_(folder) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QFontMetrics metrics(themeFont(FontFace::body, 500, 13));
    const int width = folder ? metrics.horizontalAdvance(text_) + 46 : kBrainstormChipWidth;
    resize(width, 34);
    show();
    raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    const QColor accent = resolveAccentColor(palette);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(folder_ ? QPen(palette.preset.border, 1) : QPen(accent, 1.5));
    painter.setBrush(palette.preset.surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    drawIcon(painter, QRectF(10, 9, 16, 16), folder_ ? icons::folderClosed : icons::brainstorm,
             folder_ ? kFolderChipIconColor : accent, 15);
    const QFont font = themeFont(FontFace::body, 500, 13);
    painter.setFont(font);
    painter.setPen(palette.preset.text);
    const QRect textRect(34, 0, width() - 44, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(text_, Qt::ElideRight, textRect.width()));
  }

 private:
  QString text_;
  bool folder_;
};

}  // namespace

BrainstormLibrary::BrainstormLibrary(StateContainer& container, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), container_(container), callbacks_(std::move(callbacks)) {
  if (!callbacks_.onSelect) {
    callbacks_.onSelect = [this](const std::string& id) { container_.notifier(selectedBrainstormIdProvider).set(id); };
  }
  if (!callbacks_.onNewBrainstorm) {
    callbacks_.onNewBrainstorm = [this](const std::optional<std::string>& folderId) {
      showNewBrainstormDialog(this, container_, {}, folderId);
    };
  }
  if (!callbacks_.longPressTimer) {
    callbacks_.longPressTimer = [this](int delayMs, std::function<void()> fire) {
      // Passing this as the context object makes Qt drop the shot if the library is destroyed
      // before it fires.
      QTimer::singleShot(delayMs, Qt::PreciseTimer, this, std::move(fire));
    };
  }

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll_);
  // Tab, Up and Down go row by row, over the rows of every rebuild; the list follows the
  // focused row, so the scroll area is no stop of its own.
  scroll_->setFocusPolicy(Qt::NoFocus);
  setArrowKeyGroup(this, Qt::Vertical);

  // Generic over its argument because each provider has its own value type; the value is ignored,
  // since rebuild reads all the providers again.
  const auto changed = [this](const auto&) { rebuild(); };
  subscriptions_.push_back(container_.listen(brainstormsProvider, changed));
  subscriptions_.push_back(container_.listen(brainstormFoldersProvider, changed));
  subscriptions_.push_back(container_.listen(collapsedFoldersProvider, changed));
  subscriptions_.push_back(container_.listen(canEditProvider, changed));
  subscriptions_.push_back(container_.listen(selectedBrainstormIdProvider, changed));
  rebuild();
}

BrainstormLibrary::~BrainstormLibrary() {
  // The callbacks capture this, so the subscriptions are let go before the members that rebuild
  // uses. The chip belongs to the window, not to the library, and would stay on screen if it were
  // not deleted here.
  subscriptions_.clear();
  if (chip_) delete chip_;
}

void BrainstormLibrary::setFilterText(const QString& text) {
  if (text == filterText_) return;
  filterText_ = text;
  rebuild();
}

void BrainstormLibrary::select(const std::string& brainstormId) { callbacks_.onSelect(brainstormId); }

void BrainstormLibrary::newBrainstorm(const std::optional<std::string>& folderId) { callbacks_.onNewBrainstorm(folderId); }

void BrainstormLibrary::rebuild() {
  rows_ = buildLibraryTree({.brainstorms = container_.read(brainstormsProvider),
                            .folders = container_.read(brainstormFoldersProvider),
                            .collapsed = container_.read(collapsedFoldersProvider),
                            .selectedBrainstormId = container_.read(selectedBrainstormIdProvider),
                            .filterText = filterText_.toStdString(),
                            .mayEdit = container_.read(canEditProvider)});
  // The keys stay on the row they were on, made anew (a folder opened by Space). The old row
  // lets go first, so that hiding it does not pass the focus on to whatever follows the list.
  std::string focusedKey;
  for (LibraryRowView* view : rowViews_) {
    if (!view->hasFocus()) continue;
    focusedKey = view->rowKey();
    view->clearFocus();
  }
  LibraryRowView* refocus = nullptr;
  // The old rows may be the ones whose event caused this change: they go once it is handled.
  if (content_) {
    content_->hide();
    content_->deleteLater();
    // Takes the old content out of the scroll area, as setWidget below would otherwise delete it
    // at once, along with a row that may still be handling its event.
    scroll_->takeWidget();
  }
  rowViews_.clear();
  // The hovered row belonged to the old content; with this cleared, the next move of a drag marks
  // a row of the new one.
  dropHover_ = nullptr;
  content_ = new QWidget();
  layout_ = new QVBoxLayout(content_);
  layout_->setContentsMargins(0, 4, 0, 0);
  layout_->setSpacing(0);
  for (const LibraryRow& row : rows_) {
    // Each kind of row has its own view class, chosen by the type held in the variant. The views
    // are children of content_, so they are destroyed with it at the next rebuild.
    LibraryRowView* view = std::visit(
        [this](const auto& r) -> LibraryRowView* {
          using Row = std::decay_t<decltype(r)>;
          if constexpr (std::is_same_v<Row, BrainstormFolderRow>) return new BrainstormFolderRowView(*this, r, content_);
          if constexpr (std::is_same_v<Row, BrainstormRow>) return new BrainstormRowView(*this, r, content_);
          if constexpr (std::is_same_v<Row, BrainstormDropGap>) return new BrainstormDropGapView(*this, r, content_);
          if constexpr (std::is_same_v<Row, LibraryRootDropZone>) return new LibraryRootDropZoneView(*this, content_);
        },
        row);
    layout_->addWidget(view);
    rowViews_.push_back(view);
    // An empty key means that no row had the focus, so rows without a key are not matched by
    // accident.
    if (!focusedKey.empty() && view->rowKey() == focusedKey) refocus = view;
  }
  layout_->addStretch(1);
  scroll_->setWidget(content_);
  content_->setAutoFillBackground(false);  // setWidget turns it on; the rows lie on the panel's own surface
  // Lays the rows out now instead of on a later event, so that ensureWidgetVisible scrolls by
  // their real positions.
  layout_->activate();
  if (refocus) {
    refocus->setFocus(Qt::TabFocusReason);
    scroll_->ensureWidgetVisible(refocus);
  }
}

// Remembers the press and, unless delayMs is negative, starts its long-press timer; a negative
// delay leaves a press that can still be a tap but does not become a drag. The generation ties a
// timer to its press: if press 1 is released and press 2 begins before the first timer fires, that
// timer brings 1 against a current 2 and is ignored.
void BrainstormLibrary::rowPressed(LibraryRowView& row, const QPoint& globalPos, int delayMs, std::string data,
                                   QString chipText, bool folderChip) {
  if (drag_) return;
  press_ = PendingPress{&row, std::move(data), std::move(chipText), folderChip, globalPos, globalPos};
  const int generation = ++pressGeneration_;
  if (delayMs >= 0) callbacks_.longPressTimer(delayMs, [this, generation] { beginDrag(generation); });
}

void BrainstormLibrary::beginDrag(int pressGeneration) {
  // The press may have been released or have strayed, a newer one may have replaced it, or a
  // rebuild may have destroyed its row, which empties the QPointer.
  if (!press_ || pressGeneration != pressGeneration_ || !press_->row) return;
  drag_ = press_->data;
  dragSourceRow_ = press_->row;
  dragSourceRow_->setDragSource(true);
  chip_ = new LibraryDragChip(window(), press_->chipText, press_->folderChip);
  // The pointer may have moved within the slop since the press, so the chip starts from the last
  // position seen.
  chip_->move(window()->mapFromGlobal(press_->lastGlobal) + QPoint(12, 8));
}

void BrainstormLibrary::rowMoved(LibraryRowView&, const QPoint& globalPos) {
  if (!drag_) {
    if (!press_) return;
    press_->lastGlobal = globalPos;
    // The distance is the sum of both axes: 5 across and 3 down make 8 and keep the press, 5 and 4
    // make 9 and drop it. After that the release is no tap and the timer finds no press to turn
    // into a drag.
    if ((globalPos - press_->startGlobal).manhattanLength() > kPressSlop) press_.reset();
    return;
  }
  if (chip_) chip_->move(window()->mapFromGlobal(globalPos) + QPoint(12, 8));
  // The target comes from the pointer's position, since the row reporting the move need not be the
  // one under the pointer.
  LibraryRowView* target = rowViewAt(globalPos);
  setDropHover(target && target->acceptsDrop(*drag_) ? target : nullptr);
  DragPointerReport::dragMoved(globalPos);
}

bool BrainstormLibrary::rowReleased(LibraryRowView& row, const QPoint& globalPos) {
  if (!drag_) {
    const bool wasPress = press_ && press_->row == &row;
    // Cleared before the tap, because a tap may change the state and rebuild the rows, and no old
    // press should remain by then.
    press_.reset();
    if (wasPress) row.tap();
    return false;
  }
  // Copied because endDrag clears drag_. The drag is ended before the drop, so a rebuild that the
  // drop sets off finds no drag under way.
  const std::string data = *drag_;
  LibraryRowView* target = rowViewAt(globalPos);
  endDrag();
  if (target && target->acceptsDrop(data)) target->drop(data);
  return true;
}

// Brings the gesture back to rest. The source row, hover row and chip are QPointers, so one that
// was destroyed during the drag is skipped.
void BrainstormLibrary::endDrag() {
  if (dragSourceRow_) dragSourceRow_->setDragSource(false);
  setDropHover(nullptr);
  if (chip_) chip_->deleteLater();
  drag_.reset();
  press_.reset();
}

LibraryRowView* BrainstormLibrary::rowViewAt(const QPoint& globalPos) const {
  if (!content_) return nullptr;
  // childAt returns the deepest widget at the point, perhaps something inside a row, so the search
  // climbs until it meets a row. It gives null over the empty stretch below the rows or outside
  // the content.
  for (QWidget* at = content_->childAt(content_->mapFromGlobal(globalPos)); at; at = at->parentWidget()) {
    if (auto* row = qobject_cast<LibraryRowView*>(at)) return row;
    if (at == content_) break;
  }
  return nullptr;
}

void BrainstormLibrary::setDropHover(LibraryRowView* target) {
  // Rows are told of a change only, not on every pointer move within the same row.
  if (dropHover_ == target) return;
  if (dropHover_) dropHover_->setDropHover(false);
  dropHover_ = target;
  if (target) target->setDropHover(true);
}

}  // namespace velmora
