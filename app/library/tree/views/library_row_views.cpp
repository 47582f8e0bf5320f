/*
 * Draws the library's rows and turns pointer and key input on them into taps, menus, drags and
 * drops. The base class reports left presses, moves and releases to the library, which owns the
 * drag; the subclasses say what they offer to drag, what they accept and how they look. Drag data
 * is one string, either a brainstorm's id or a folder's id wrapped by folderDragData, and the drop
 * targets tell the two apart. A row paints from its own copy of the tree data and sends changes to
 * the container's notifiers.
 */
#include "app/library/tree/views/library_row_views.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/data/providers/derived_providers.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/model/library/brainstorm_list_notifier.h"
#include "app/library/tree/library_actions.h"
#include "app/library/tree/views/brainstorm_library.h"
#include "app/library/tree/views/library_menus.h"
#include "app/ui/presence/views/peer_dots.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {
namespace {

constexpr int kRowHeight = 32;

// Space or Enter on a focused row acts as its tap. Tab only: a click leaves the keys with the
// page it opens (the canvas of the brainstorm chosen).
void takeKeysAsATap(LibraryRowView& row) {
  // Goes through the virtual tap, so a folder toggles and a brainstorm opens. Gaps and the root
  // zone never call this and stay out of the focus order, in line with their empty rowKey.
  activateByKeys(&row, [&row] { row.tap(); });
  row.setFocusPolicy(Qt::TabFocus);
}
constexpr int kIndentPerDepth = 12;
constexpr int kRowPadding = 8;
constexpr int kIconSize = 15;
constexpr int kGapIdle = 4;
constexpr int kGapHovered = 8;
constexpr int kRootZoneHeight = 48;
constexpr int kGapAnimationMs = 100;

QColor accentAt(qreal alpha) {
  QColor color = resolveAccentColor(paletteOf());
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

// The accepted-drag look of folder rows and the root zone: accent at 12 % in a 1.5 px border.
void paintDropHighlight(QPainter& painter, const QRectF& rect) {
  // The inset is half the pen's width, as Qt centres a stroke on its outline. With a left edge at
  // 4 the line covers 4 to 5.5; without the inset its outer half would fall outside the rectangle.
  painter.setPen(QPen(resolveAccentColor(paletteOf()), 1.5));
  painter.setBrush(accentAt(0.12));
  painter.drawRoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
}

void paintRowBackground(QPainter& painter, const QRect& rect, const QColor& color) {
  // An invalid colour stands for no background.
  if (!color.isValid()) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(QRectF(rect), 6, 6);
}

// The width can come out negative in a narrow panel: a folder at depth 5 starts its name at 106,
// and in a row 120 wide the name must end at 86, which gives -20 and is raised to 0.
QString elided(const QFont& font, const std::string& text, int width) {
  return QFontMetrics(font).elidedText(QString::fromStdString(text), Qt::ElideRight, std::max(0, width));
}

}  // namespace

LibraryRowView::LibraryRowView(BrainstormLibrary& library, QWidget* parent) : HoverAwareWidget(parent), library_(library) {
  setMouseTracking(true);
}

// Refusing is the default, and brainstorm rows keep it: a brainstorm is dropped into the gaps
// between rows, not onto another one.
bool LibraryRowView::acceptsDrop(const std::string&) const { return false; }
void LibraryRowView::drop(const std::string&) {}

// Repeated calls with the same value must stop here, or a gap would restart its growth on each of
// them.
void LibraryRowView::setDropHover(bool hovered) {
  if (dropHover_ == hovered) return;
  dropHover_ = hovered;
  dropHoverChanged();
}

void LibraryRowView::setDragSource(bool) {}

// A row that cannot be dragged still reports its press, with a delay of -1, so that it can be
// tapped.
void LibraryRowView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  const std::optional<DragSource> source = dragSource();
  library_.rowPressed(*this, event->globalPosition().toPoint(), source ? source->delayMs : -1, source ? source->data : std::string(),
                      source ? source->chipText : QString(), source && source->folderChip);
}

// Asks buttons(), the ones held down, since button() is empty for a move. Mouse tracking also
// brings moves with none held, and those are dropped here.
void LibraryRowView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) library_.rowMoved(*this, event->globalPosition().toPoint());
}

void LibraryRowView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  library_.rowReleased(*this, event->globalPosition().toPoint());
}

// --- folder row

BrainstormFolderRowView::BrainstormFolderRowView(BrainstormLibrary& library, BrainstormFolderRow row, QWidget* parent)
    : LibraryRowView(library, parent), row_(std::move(row)) {
  setFixedHeight(kRowHeight);
  setCursor(Qt::PointingHandCursor);
  takeKeysAsATap(*this);
}

// Refuses only the folder itself; brainstorms and other folders pass.
bool BrainstormFolderRowView::acceptsDrop(const std::string& data) const { return data != folderDragData(row_.folder.id()); }

// The id is copied first and nothing of the row is read after the drop, which changes the data the
// rows are built from. Expanding comes last, so that what was dropped can be seen in a folder that
// was collapsed.
void BrainstormFolderRowView::drop(const std::string& data) {
  StateContainer& container = library_.container();
  const std::string id = row_.folder.id();
  handleLibraryDrop(container, data, id);
  container.notifier(collapsedFoldersProvider).expandFolder(id);
}

void BrainstormFolderRowView::tap() {
  library_.container().notifier(collapsedFoldersProvider).toggleFolderCollapsed(row_.folder.id());
}

// The prefix keeps a folder and a brainstorm apart even if their ids were equal.
std::string BrainstormFolderRowView::rowKey() const { return "folder:" + row_.folder.id(); }

// In a row 240 wide the square runs from 212 to 232, and the name ends at 206, so the two never
// meet. The count is drawn in the same square.
QRect BrainstormFolderRowView::addButtonRect() const { return QRect(width() - kRowPadding - 20, (height() - 20) / 2, 20, 20); }

// Decides both the painting and the click, so an unseen button cannot be pressed.
bool BrainstormFolderRowView::showsAddButton() const { return isHovered() && row_.mayEdit && !dropHover_; }

// A folder needs a longer press than a brainstorm, 500 ms against 200.
std::optional<LibraryRowView::DragSource> BrainstormFolderRowView::dragSource() const {
  if (!row_.mayEdit) return std::nullopt;
  return DragSource{500, folderDragData(row_.folder.id()), QString::fromStdString(row_.folder.name()), true};
}

// Presses that open a menu do not reach the base class, so the library starts neither a tap nor a
// drag and the folder keeps its state. A right press is accepted even without edit rights, though
// no menu opens then.
void BrainstormFolderRowView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    if (row_.mayEdit) showFolderMenu(library_, row_.folder, event->globalPosition().toPoint());
    return;
  }
  if (event->button() == Qt::LeftButton && showsAddButton() && addButtonRect().contains(event->position().toPoint())) {
    event->accept();
    showFolderMenu(library_, row_.folder, mapToGlobal(addButtonRect().bottomLeft() + QPoint(0, 4)), true);
    return;
  }
  LibraryRowView::mousePressEvent(event);
}

void BrainstormFolderRowView::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect area = rect().adjusted(4, 1, -4, -1);
  if (dropHover_) {
    paintDropHighlight(painter, area);
  } else if (isHovered()) {
    paintRowBackground(painter, area, palette.preset.raisedStrong);
  }
  const QColor accent = resolveAccentColor(palette);
  // At depth 1 the arrow starts at 20, the folder icon at 36 and the name at 58.
  int x = kRowPadding + row_.depth * kIndentPerDepth;
  const int middle = height() / 2;
  drawIcon(painter, QRectF(x, middle - 7, 14, 14), row_.collapsed ? icons::forward : icons::expanded,
           palette.preset.textMuted, 12);
  x += 16;
  drawIcon(painter, QRectF(x, middle - 8, 16, 16), row_.collapsed ? icons::folderClosed : icons::folderOpen,
           dropHover_ ? accent : palette.preset.textSecondary, kIconSize);
  x += 22;

  const QFont font = themeFont(FontFace::body, 500, 13);
  painter.setFont(font);
  painter.setPen(palette.preset.text);
  const int right = width() - kRowPadding - 26;
  painter.drawText(QRect(x, 0, right - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   elided(font, row_.folder.name(), right - x));
  // Without edit rights the count stays even under the pointer.
  if (showsAddButton()) {
    drawIcon(painter, addButtonRect(), icons::plus, accent, 14);
  } else {
    painter.setFont(themeFont(FontFace::body, 400, 11));
    painter.setPen(palette.preset.textMuted);
    painter.drawText(addButtonRect(), Qt::AlignCenter, QString::number(row_.count));
  }
}

// --- brainstorm row

BrainstormRowView::BrainstormRowView(BrainstormLibrary& library, BrainstormRow row, QWidget* parent)
    : LibraryRowView(library, parent),
      row_(std::move(row)),
      peerDots_(new PeerDots(library.container(), row_.brainstorm.id(), this)) {
  // The dots above are made from row_, as the parameter has been moved from; this relies on row_
  // being declared before peerDots_.
  setFixedHeight(kRowHeight);
  setCursor(Qt::PointingHandCursor);
  takeKeysAsATap(*this);
  placePeerDots();
}

// Keeps the dots against the right padding, so a wider hint grows to the left. It must run again
// when either the row's size or the hint changes.
void BrainstormRowView::placePeerDots() {
  const QSize size = peerDots_->sizeHint();
  peerDots_->setGeometry(width() - kRowPadding - size.width(), (height() - size.height()) / 2, size.width(),
                         size.height());
}

void BrainstormRowView::resizeEvent(QResizeEvent* event) {
  LibraryRowView::resizeEvent(event);
  placePeerDots();
}

bool BrainstormRowView::event(QEvent* event) {
  // The dots ask for a new place when their number changes.
  if (event->type() == QEvent::LayoutRequest) placePeerDots();
  return LibraryRowView::event(event);
}

// The dots and the menu icon share one place, so the dots give way while the pointer is here.
void BrainstormRowView::hoverChanged() {
  peerDots_->setHeldBack(isHovered());
  LibraryRowView::hoverChanged();
}

// The release that ends this row's own drag must not open the brainstorm as well.
void BrainstormRowView::tap() {
  if (!dragging_) library_.select(row_.brainstorm.id());
}

std::string BrainstormRowView::rowKey() const { return "brainstorm:" + row_.brainstorm.id(); }

void BrainstormRowView::setDragSource(bool dragging) {
  dragging_ = dragging;
  update();
}

QRect BrainstormRowView::menuIconRect() const { return QRect(width() - kRowPadding - 20, (height() - 20) / 2, 20, 20); }

// Edit rights are read at the press, not taken from the row's data as folder rows do. The bare id
// as data is what lets a gap accept it.
std::optional<LibraryRowView::DragSource> BrainstormRowView::dragSource() const {
  if (!library_.container().read(canEditProvider)) return std::nullopt;
  return DragSource{200, row_.brainstorm.id(), QString::fromStdString(row_.brainstorm.name()), false};
}

void BrainstormRowView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    showBrainstormEntryMenu(library_, row_.brainstorm, event->globalPosition().toPoint());
    return;
  }
  if (event->button() == Qt::LeftButton && isHovered() && menuIconRect().contains(event->position().toPoint())) {
    event->accept();
    showBrainstormEntryMenu(library_, row_.brainstorm, event->globalPosition().toPoint());
    return;
  }
  LibraryRowView::mousePressEvent(event);
}

void BrainstormRowView::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Set before anything is drawn, so background, icon and name all fade together.
  if (dragging_) painter.setOpacity(0.35);
  const QRect area = rect().adjusted(4, 1, -4, -1);
  if (row_.selected) {
    paintRowBackground(painter, area, accentAt(0.12));
  } else if (isHovered()) {
    paintRowBackground(painter, area, palette.preset.raisedStrong);
  }
  const bool lit = row_.selected || isHovered();
  const QColor accent = resolveAccentColor(palette);
  // The extra 16 px stand for the arrow that folders have: at depth 1 the icon starts at 36 and
  // the name at 58, in line with a folder of the same depth.
  int x = kRowPadding + 16 + row_.depth * kIndentPerDepth;
  drawIcon(painter, QRectF(x, height() / 2 - 8, 16, 16), icons::brainstorm, lit ? accent : palette.preset.textMuted,
           kIconSize);
  x += 22;
  const QFont font = themeFont(FontFace::body, 400, 13);
  painter.setFont(font);
  painter.setPen(lit ? palette.preset.focus : palette.preset.textSecondary);
  const int right = width() - kRowPadding - 26;
  painter.drawText(QRect(x, 0, right - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   elided(font, row_.brainstorm.name(), right - x));
  if (isHovered()) drawIcon(painter, menuIconRect(), icons::more, palette.preset.textMuted, 14);
}

// --- drop gap

BrainstormDropGapView::BrainstormDropGapView(BrainstormLibrary& library, BrainstormDropGap gap, QWidget* parent)
    : LibraryRowView(library, parent), gap_(std::move(gap)) {
  setFixedHeight(kGapIdle);
  growth_.setDuration(kGapAnimationMs);
  // Each step fixes a new height, so the layout moves the neighbouring rows along with the growth.
  connect(&growth_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setFixedHeight(value.toInt()); });
}

// Takes brainstorms only: a gap is a place in the brainstorm order, and folder data is recognised
// by draggedFolderId.
bool BrainstormDropGapView::acceptsDrop(const std::string& data) const { return !draggedFolderId(data); }

// Folder and position go in one call, so a drop can move a brainstorm to another folder and place
// it there at once.
void BrainstormDropGapView::drop(const std::string& data) {
  library_.container().notifier(brainstormsProvider).moveBrainstorm(data, gap_.parentFolderId, dropIndexOf(gap_, data));
}

// Starts from the present height, so a pointer that leaves at 6 px shrinks the gap from 6 to 4
// without a jump. The repaint is asked for separately because the bar depends on the hover flag,
// not only on the height.
void BrainstormDropGapView::dropHoverChanged() {
  growth_.stop();
  growth_.setStartValue(height());
  growth_.setEndValue(dropHover_ ? kGapHovered : kGapIdle);
  growth_.start();
  update();
}

void BrainstormDropGapView::paintEvent(QPaintEvent*) {
  if (!dropHover_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int indent = kRowPadding + gap_.depth * kIndentPerDepth;
  // The bar leaves 1 px above and below: 2 px thick in the resting gap, 6 px when fully grown.
  paintRowBackground(painter, QRect(indent, 1, width() - indent - kRowPadding, height() - 2),
                     resolveAccentColor(paletteOf(this)));
}

// --- root zone

LibraryRootDropZoneView::LibraryRootDropZoneView(BrainstormLibrary& library, QWidget* parent)
    : LibraryRowView(library, parent) {
  setFixedHeight(kRootZoneHeight);
}

// Takes folders and brainstorms alike; the drop passes no folder, which means the top level.
bool LibraryRootDropZoneView::acceptsDrop(const std::string&) const { return true; }

void LibraryRootDropZoneView::drop(const std::string& data) { handleLibraryDrop(library_.container(), data, std::nullopt); }

void LibraryRootDropZoneView::paintEvent(QPaintEvent*) {
  // At rest the zone is blank but keeps its 48 px, so a drag has somewhere to land.
  if (!dropHover_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect area = rect().adjusted(4, 4, -4, -4);
  paintDropHighlight(painter, area);
  painter.setFont(themeFont(FontFace::body, 500, 12));
  painter.setPen(resolveAccentColor(paletteOf(this)));
  painter.drawText(area, Qt::AlignCenter, QStringLiteral("Drag out of folder"));
}

}  // namespace velmora
