/*
 * Paints the head of a board folder, answers clicks and drops on it, and stacks it above the
 * folder's board rows. The head changes only its pointer state: whether a drag is over it and
 * whether a left press began on it. Folder, collapsed flag and count are fixed at construction, so
 * a change to them shows only in a newly built row. Toggling, menus and drops go out through the
 * state container or the sidebar actions instead of altering the row.
 */
#include "app/boards/sidebar/views/board_folder_row.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/boards/sidebar/board_sidebar_actions.h"
#include "app/boards/sidebar/views/board_sidebar_menus.h"
#include "app/core/state_container.h"
#include "app/model/library/collapsed_folders_notifier.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {
namespace {

constexpr qreal kFolderRowRadius = 7;

}  // namespace

BoardFolderHeader::BoardFolderHeader(StateContainer& container, Folder folder, bool collapsed, bool canEdit, int boardCount,
                                     QWidget* parent)
    : HoverAwareWidget(parent),
      container_(container),
      folder_(std::move(folder)),
      collapsed_(collapsed),
      canEdit_(canEdit),
      boardCount_(boardCount) {
  setFixedHeight(kHeight);
  setCursor(Qt::PointingHandCursor);
}

// The edit right is checked here alone for drops: dropped() takes the board id out with std::get
// and relies on this test having let only a QString through.
bool BoardFolderHeader::acceptsDrag(const DragPayload& payload) const {
  return canEdit_ && std::holds_alternative<QString>(payload);
}

void BoardFolderHeader::dragEntered(const DragPayload&, const DragPosition&) {
  dragOver_ = true;
  update();
}

void BoardFolderHeader::dragLeft(const DragPayload&) {
  dragOver_ = false;
  update();
}

void BoardFolderHeader::dropped(const DragPayload& payload, const DragPosition&) {
  dragOver_ = false;
  update();
  // The move reloads the boards, and the list that holds this row rebuilds: nothing of the row
  // is touched after it.
  moveBoardToFolder(container_, std::get<QString>(payload).toStdString(), folder_.id());
}

void BoardFolderHeader::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    if (canEdit_) showBoardFolderMenu(this, container_, folder_, event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  pressed_ = true;
}

void BoardFolderHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The toggle waits for the release, so a press that is dragged off the row and let go outside
  // does nothing.
  const bool tapped = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tapped) container_.notifier(collapsedFoldersProvider).toggleFolderCollapsed(folder_.id());
}

void BoardFolderHeader::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A default QColor is invalid, which is how a row with neither drag nor hover skips the fill.
  // The drag is tested first and so wins over the hover.
  QColor background;
  if (dragOver_) {
    background = resolveAccentColor(palette);
    background.setAlpha(31);  // 0.12 of the accent
  } else if (isHovered()) {
    background = palette.preset.raisedStrong;
  }
  if (background.isValid()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()), kFolderRowRadius, kFolderRowRadius);
  }
  const qreal middle = height() / 2.0;
  drawIcon(painter, QRectF(8, middle - 7, 14, 14), collapsed_ ? icons::forward : icons::expanded, palette.preset.textMuted,
           12);
  drawIcon(painter, QRectF(26, middle - 7.5, 15, 15), icons::folderClosed, palette.preset.textSecondary, 15);
  int right = width() - 8;
  if (boardCount_ > 0) {
    const QFont small = themeFont(FontFace::body, 400, 11);
    const QString count = QString::number(boardCount_);
    const int countWidth = QFontMetrics(small).horizontalAdvance(count);
    painter.setFont(small);
    painter.setPen(palette.preset.textMuted);
    painter.drawText(QRect(right - countWidth, 0, countWidth, height()), Qt::AlignVCenter | Qt::AlignRight, count);
    // The name gets what the count leaves: in a row 240 px wide with a count of 12 px, right goes
    // from 232 to 212, and the name has 212 - 50 = 162 px before it is elided.
    right -= countWidth + 8;
  }
  const QFont font = themeFont(FontFace::body, 400, 13);
  const int left = 50;
  painter.setFont(font);
  painter.setPen(isHovered() || dragOver_ ? palette.preset.text : palette.preset.textSecondary);
  painter.drawText(QRect(left, 0, std::max(0, right - left), height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font).elidedText(QString::fromStdString(folder_.name()), Qt::ElideRight,
                                                 std::max(0, right - left)));
}

BoardFolderRow::BoardFolderRow(StateContainer& container, const Folder& folder, bool collapsed, bool canEdit,
                               std::vector<QWidget*> children, QWidget* parent)
    : QWidget(parent), children_(std::move(children)), collapsed_(collapsed) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Counted from the member, because the parameter of the same content was already moved from in
  // the initialiser list.
  header_ = new BoardFolderHeader(container, folder, collapsed, canEdit, static_cast<int>(children_.size()));
  column->addWidget(header_);
  column->addSpacing(1);
  for (QWidget* child : children_) {
    column->addWidget(child);
    // Set after addWidget has given the child its parent, since showing a widget without a parent
    // opens it as a window. Hidden children stay in the layout but take no room.
    child->setVisible(!collapsed_);
  }
}

}  // namespace velmora
