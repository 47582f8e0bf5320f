/*
 * Builds the top row of a board column and turns what the user does there into writes to
 * boardsProvider and tasksProvider. Its state is the column, the card count, the renaming flag and
 * the hover; when one of them changes, refresh derives from them which parts show. Renaming swaps
 * the painted name for a text field until commitColumnRename ends it. The grip starts a WindowDrag
 * with a painted card of the column, while the menu sets the done column or opens the delete
 * dialog, whose Delete button does the removing.
 */
#include "app/boards/views/column_header.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/model/boards/board_columns.h"
#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/ui/dialogs/views/dialog_parts.h"
#include "app/ui/drag/drag_start.h"
#include "app/ui/drag/window_drag.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/add_button.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/danger_menu_entry.h"
#include "app/ui/widgets/plain_text_input.h"
#include "app/ui/widgets/user_write.h"

namespace velmora {

namespace {
const QColor kDoneGreen(0x10, 0xB9, 0x81);
constexpr int kHoverMs = 150;
constexpr int kIconSize = 16;
constexpr int kFeedbackWidth = 220;
constexpr int kFeedbackRadius = 10;

QFont nameFont() { return themeFont(FontFace::body, 600, 14); }
QFont countFont() { return themeFont(FontFace::body, 400, 12); }

// Elevation 8 of a raised card, as two soft black shadows.
std::vector<BoxShadow> raisedShadows() {
  // The drag card takes its outer size, its inset box and its painted shadow from this one list,
  // so a change here keeps the three in step.
  return {{QColor(0, 0, 0, 51), {0, 5}, 10, 0}, {QColor(0, 0, 0, 36), {0, 8}, 16, 0}};
}

// The column's raised drag card; its grip sits where the pointer grabbed the header's grip.
class ColumnDragCard : public QWidget {
 public:
  ColumnDragCard(BoardColumn column, int cardCount, bool isDone, ThemePalette palette)
      : column_(std::move(column)), cardCount_(cardCount), isDone_(isDone), palette_(std::move(palette)) {
    // The card travels under the pointer and must not catch the mouse events meant for what lies
    // below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QMargins room = shadowExtent(raisedShadows());
    resize(kFeedbackWidth + room.left() + room.right(), 44 + room.top() + room.bottom());
    if (isDone_) setToolTip(QObject::tr("Cards here count as done"));
  }

  QRect box() const { return rect().marginsRemoved(shadowExtent(raisedShadows())); }
  // Measured from the widget's corner, shadow room included. The box is 44 px high, so the grip
  // sits 12 px right of and (44 - 16) / 2 = 14 px below the box's corner.
  QPoint gripTopLeft() const { return box().topLeft() + QPoint(12, (box().height() - kIconSize) / 2); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QColor accent = resolveAccentColor(palette_);
    const ThemePreset& p = palette_.preset;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = box();
    paintBoxShadows(painter, card, kFeedbackRadius, raisedShadows());
    painter.setPen(QPen(accent, 2));
    painter.setBrush(p.panel);
    // A pen is centred on its path: moving the path in by 1 px keeps the whole 2 px border inside
    // the card, and the radius shrinks by the same 1 px so that the outer corner stays at 10.
    painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), kFeedbackRadius - 1, kFeedbackRadius - 1);

    qreal x = gripTopLeft().x();
    const qreal middle = card.center().y();
    drawIcon(painter, QRectF(x, middle - kIconSize / 2.0, kIconSize, kIconSize), icons::grip, accent, kIconSize);
    x += kIconSize + 8;

    const QString count = QString::number(cardCount_);
    const qreal countWidth = QFontMetricsF(countFont()).horizontalAdvance(count);
    const qreal doneWidth = isDone_ ? 13 + 8 : 0;
    // The name gets what the fixed parts leave. With a count 7 px wide that is 220 - 12 - 7 - 8 -
    // 36 = 157 px, and 136 px when the done mark takes its 21. The floor of 0 covers a count too
    // wide for the card.
    const qreal nameWidth = std::max<qreal>(0, card.right() - 12 - countWidth - 8 - doneWidth - x);
    painter.setFont(nameFont());
    painter.setPen(p.text);
    const QString name = QFontMetricsF(nameFont()).elidedText(QString::fromStdString(column_.name()), Qt::ElideRight,
                                                               nameWidth);
    painter.drawText(QRectF(x, card.top(), nameWidth, card.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    x += nameWidth + 8;
    if (isDone_) {
      drawIcon(painter, QRectF(x, middle - 6.5, 13, 13), icons::done, kDoneGreen, 13);
      x += 13 + 8;
    }
    painter.setFont(countFont());
    painter.setPen(p.textMuted);
    // The extra pixel keeps a fractional text width from cutting off the last digit.
    painter.drawText(QRectF(x, card.top(), countWidth + 1, card.height()), Qt::AlignLeft | Qt::AlignVCenter, count);
  }

 private:
  BoardColumn column_;
  int cardCount_;
  bool isDone_;
  ThemePalette palette_;
};
}  // namespace

// The grip at the start of the header: fades in with the hover and drags the column.
class ColumnGrip : public QWidget {
 public:
  ColumnGrip(ColumnHeader* header, StateContainer& container, std::string boardId,
             std::function<void()> started, std::function<void()> ended)
      : QWidget(header),
        header_(header),
        container_(&container),
        boardId_(std::move(boardId)),
        started_(std::move(started)),
        ended_(std::move(ended)),
        opacity_(this, kHoverMs, QEasingCurve::Linear, 0, [this] { update(); }) {
    setFixedSize(kIconSize, kIconSize);
  }

  void setShown(bool shown) {
    // Only the opacity changes; the grip stays in the layout, so the name beside it does not shift
    // when the hover comes or goes.
    opacity_.animateTo(shown ? 1 : 0);
    setCursor(shown ? Qt::OpenHandCursor : Qt::ArrowCursor);
  }
  bool isDragging() const { return dragging_; }
  qreal opacity() const { return opacity_.value(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    // A grip that is being dragged skips painting altogether, whatever its opacity is at that
    // moment.
    if (dragging_) return;  // its place stays empty while the column travels with the pointer
    QPainter painter(this);
    painter.setOpacity(opacity_.value());
    drawIcon(painter, rect(), icons::grip, paletteOf(this).preset.textMuted, kIconSize);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) dragStart_.press(event->position().toPoint());
    // Other buttons are accepted as well, so a right click on the grip does not travel up to the
    // header and open the column menu.
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!dragging_ && dragStart_.movedFarEnough(event->position().toPoint())) {
      // Copied out before the reset, which forgets the press; with the press forgotten, later
      // moves cannot start a second drag from it.
      const QPoint grabbed = *dragStart_.pressedAt();
      dragStart_.reset();
      startDrag(grabbed, event->globalPosition().toPoint());
    }
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    dragStart_.reset();
    event->accept();
  }

 private:
  void startDrag(QPoint grabbed, QPoint globalPosition) {
    const BoardColumn& column = header_->column();
    auto* card = new ColumnDragCard(column, header_->cardCount(), isDoneColumn(*container_, boardId_, column.id()),
                                    paletteOf(this));
    // Set before started_ runs, so that code called from there already finds isDragging true.
    dragging_ = true;
    update();
    if (started_) started_();
    // The drag can outlast this grip, for example when the board drops the header meanwhile. The
    // end handler then does nothing at all, and dragEnded is not called.
    QPointer<ColumnGrip> self = this;
    // The fourth argument is the point of the card that stays under the pointer: the card's own
    // grip plus the place where this one was grabbed. A press at (5, 6) in the grip holds the card
    // 17 px right of and 20 px below its box's corner. The end handler ignores the drag's result,
    // so dragEnded follows a cancelled drag as well as a finished one.
    WindowDrag::start(this, column, card, card->gripTopLeft() + grabbed, globalPosition, [self](bool) {
      if (!self) return;
      self->dragging_ = false;
      self->update();
      if (self->ended_) self->ended_();
    });
  }

  ColumnHeader* header_;
  StateContainer* container_;
  std::string boardId_;
  std::function<void()> started_;
  std::function<void()> ended_;
  DragStart dragStart_;
  bool dragging_ = false;
  AnimatedValue<qreal> opacity_;
};

// The column's name on one line, cut with an ellipsis; a double click starts renaming.
class ColumnName : public QWidget {
 public:
  ColumnName(QWidget* parent, std::function<void()> doubleClicked)
      : QWidget(parent), doubleClicked_(std::move(doubleClicked)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Together with the zero width in minimumSizeHint this lets a narrow column squeeze the name
    // down to nothing, rather than push the count and the buttons out of the row.
    setMinimumWidth(0);
  }
  void setText(QString text) {
    text_ = std::move(text);
    update();
  }
  QSize sizeHint() const override { return {60, QFontMetrics(nameFont()).height()}; }
  QSize minimumSizeHint() const override { return {0, QFontMetrics(nameFont()).height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(nameFont());
    painter.setPen(paletteOf(this).preset.text);
    // Shortened at paint time against the present width, so a resize needs no new setText.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont()).elidedText(text_, Qt::ElideRight, width()));
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && doubleClicked_) doubleClicked_();
    event->accept();
  }

 private:
  QString text_;
  std::function<void()> doubleClicked_;
};

// A 16 px icon that acts when pressed, as the column menu opens on pointer down.
class IconButton : public QWidget {
 public:
  IconButton(const icons::Icon& icon, QWidget* parent, std::function<void(QPoint)> pressed)
      : QWidget(parent), icon_(icon), pressed_(std::move(pressed)) {
    // The area that takes the press is 24 px square, larger than the icon drawn in it.
    setFixedSize(kIconSize + 8, kIconSize + 8);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawIcon(painter, rect(), icon_, paletteOf(this).preset.textMuted, kIconSize);
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    if (event->button() == Qt::LeftButton && pressed_) pressed_(event->globalPosition().toPoint());
  }

 private:
  icons::Icon icon_;
  std::function<void(QPoint)> pressed_;
};

// Looks through the boards that boardsProvider holds now; a board id that is not among them gives
// false.
bool isDoneColumn(StateContainer& container, const std::string& boardId, const std::string& columnId) {
  for (const Board& board : container.read(boardsProvider)) {
    if (board.id() == boardId) return doneColumnIdOf(board) == columnId;
  }
  return false;
}

BlurredDialogRoute* showDeleteColumnDialog(QWidget* context, StateContainer& container, const std::string& boardId,
                                           const std::string& columnId) {
  const ThemePalette& palette = paletteOf(context);
  auto* dialog = new QDialog;
  dialog->setObjectName("deleteColumnDialog");
  dialog->setMinimumWidth(320);
  // The selector names this one dialog, so its background and round corners do not spread to the
  // labels and buttons inside.
  dialog->setStyleSheet("QDialog#deleteColumnDialog { background: " + palette.preset.surface.name() +
                        "; border-radius: 12px; }");
  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(16);
  column->addWidget(dialogTitle(QObject::tr("Delete list?"), palette.preset.text));
  column->addWidget(dialogText(QObject::tr("All tasks in this list will be deleted as well."),
                               palette.preset.textSecondary));
  auto* actions = new QHBoxLayout;
  actions->addStretch();
  QPushButton* cancel = dialogAction(QObject::tr("Cancel"), palette.preset.textMuted);
  QPushButton* remove = dialogAction(QObject::tr("Delete"), kDeleteRed);
  actions->addWidget(cancel);
  actions->addWidget(remove);
  column->addLayout(actions);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  // The handler runs long after this function has returned, so it holds copies of both ids and a
  // pointer to the container, which must outlive the dialog.
  StateContainer* state = &container;
  QObject::connect(remove, &QPushButton::clicked, dialog, [state, boardId, columnId, dialog] {
    // Cards first: a column deleted before its cards would leave them on no column.
    state->notifier(tasksProvider).deleteColumnTasks(boardId, columnId);
    state->notifier(boardsProvider).deleteColumn(boardId, columnId);
    dialog->accept();
  });
  return showPlainDialog(context, dialog);
}

ColumnHeader::ColumnHeader(StateContainer& container, std::string boardId, BoardColumn column, int cardCount,
                           Callbacks callbacks, QWidget* parent)
    : HoverAwareWidget(parent),
      container_(&container),
      boardId_(std::move(boardId)),
      column_(std::move(column)),
      cardCount_(cardCount),
      callbacks_(std::move(callbacks)),
      highlight_(this, kHoverMs, QEasingCurve::Linear, 0, [this] { update(); }) {
  setObjectName("columnHeader");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The grip gets its own copies of the two drag callbacks, whereas addCard is looked up in
  // callbacks_ at each tap.
  grip_ = new ColumnGrip(this, container, boardId_, callbacks_.dragStarted, callbacks_.dragEnded);
  name_ = new ColumnName(this, [this] { startRename(); });
  renameField_ = new QLineEdit(this);
  keepTextFieldPlain(renameField_);
  renameField_->setFont(nameFont());
  renameField_->hide();
  // The field reports Enter by a signal, but its loss of focus is only seen through this filter.
  renameField_->installEventFilter(this);
  count_ = new QLabel(this);
  count_->setFont(countFont());
  addButton_ = new AddButton(tr("New task"), this);
  menuButton_ = new IconButton(icons::more, this, [this](QPoint at) { showColumnMenu(at); });
  // The dots keep their place while hidden, so "+" does not slide under the pointer when the
  // hover brings them in and a click aimed at "+" never opens the menu.
  QSizePolicy menuPolicy = menuButton_->sizePolicy();
  menuPolicy.setRetainSizeWhenHidden(true);
  menuButton_->setSizePolicy(menuPolicy);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 8, 10);
  row->setSpacing(8);
  row->addWidget(grip_);
  row->addWidget(name_, 1);
  // The name and the field have the same stretch, and refresh shows just one of them, so the field
  // opens in the name's place.
  row->addWidget(renameField_, 1);
  row->addWidget(count_);
  row->addWidget(addButton_);
  row->addWidget(menuButton_);
  connect(addButton_, &AddButton::tapped, this, [this] {
    if (callbacks_.addCard) callbacks_.addCard();
  });
  connect(renameField_, &QLineEdit::returnPressed, this, &ColumnHeader::commitColumnRename);
  // The count's colour is fixed in a style sheet, so a new theme reaches it only through refresh;
  // the painted parts read the palette each time they paint.
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { refresh(); });
  // Needs all the child widgets above to exist, since it touches nearly every one of them.
  refresh();
}

QWidget* ColumnHeader::menuButton() const { return menuButton_; }
QWidget* ColumnHeader::grip() const { return grip_; }
QWidget* ColumnHeader::nameView() const { return name_; }

// The text typed so far survives a call during renaming, because refresh does not write to the
// field. The later commit then compares with, and renames, the column given here.
void ColumnHeader::setColumn(BoardColumn column, int cardCount) {
  column_ = std::move(column);
  cardCount_ = cardCount;
  refresh();
}

// Away from the pointer, a column of 3 cards shows its count and an empty one the add button;
// under the pointer both show the add button and the menu, without a count. Hover and rename
// changes come through here too, so a part shown or hidden elsewhere would be overruled at the
// next call.
void ColumnHeader::refresh() {
  const bool hovered = isHovered();
  name_->setText(QString::fromStdString(column_.name()));
  name_->setVisible(!renaming_);
  renameField_->setVisible(renaming_);
  count_->setText(QString::number(cardCount_));
  count_->setStyleSheet("color: " + paletteOf(this).preset.textMuted.name() + ";");
  count_->setVisible(!hovered && cardCount_ > 0);
  addButton_->setVisible(hovered || cardCount_ == 0);
  menuButton_->setVisible(hovered);
  grip_->setShown(hovered);
  highlight_.animateTo(hovered ? 1 : 0);
  update();
}

void ColumnHeader::hoverChanged() { refresh(); }

void ColumnHeader::startRename() {
  // A second call would put the old name back over what the user has typed.
  if (renaming_) return;
  renaming_ = true;
  renameField_->setText(QString::fromStdString(column_.name()));
  // Makes the field visible first; selecting the text and taking the focus come after it, so that
  // typing replaces the old name at once.
  refresh();
  renameField_->selectAll();
  renameField_->setFocus(Qt::OtherFocusReason);
}

// Reached by Enter and by loss of focus. An empty or unchanged name is not written and simply ends
// the renaming, which leaves the old name in place.
void ColumnHeader::commitColumnRename() {
  if (!renaming_) return;
  // Trimmed before the comparison: "  To do " counts as "To do" and causes no write if the column
  // has that name already.
  const std::string name = renameField_->text().trimmed().toStdString();
  const auto rename = [&] { container_->notifier(boardsProvider).renameColumn(boardId_, column_.id(), name); };
  if (!name.empty() && name != column_.name() && !saveOrTell(this, "The list's name", rename)) {
    return;  // still renaming, with what was typed
  }
  // Cleared before refresh hides the field: hiding takes its focus away, and the focus-out event
  // would otherwise commit a second time.
  renaming_ = false;
  refresh();
}

bool ColumnHeader::eventFilter(QObject* watched, QEvent* event) {
  // A click outside the field ends renaming as Enter does.
  if (watched == renameField_ && event->type() == QEvent::FocusOut && renaming_ &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
    // A popup such as the field's context menu, or a switch to another window, takes the focus
    // without ending the renaming.
    commitColumnRename();
  }
  return HoverAwareWidget::eventFilter(watched, event);
}

void ColumnHeader::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    showColumnMenu(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  HoverAwareWidget::mousePressEvent(event);
}

void ColumnHeader::showColumnMenu(QPoint globalPosition) {
  const ThemePalette& palette = paletteOf(this);
  // Read once as the menu opens and kept for the handler, so a click does what the entry's text
  // promised even if the done column changes meanwhile.
  const bool done = isDoneColumn(*container_, boardId_, column_.id());
  auto* menu = new QMenu(window());
  // popup returns at once, so the menu lives on after this function and frees itself when it
  // closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* doneEntry = menu->addAction(done ? makeIcon(icons::done, kDoneGreen, kIconSize)
                                            : makeIcon(icons::notDone, palette.preset.textSecondary, kIconSize),
                                       done ? tr("Done list · on") : tr("Use as done list"));
  // The handler tells the entries apart by this data, not by their translated text.
  doneEntry->setData(QStringLiteral("done-column"));
  menu->addSeparator();
  addDangerMenuEntry(*menu, icons::trash, tr("Delete"), appMenuDangerPlacement(palette))
      ->setData(QStringLiteral("delete"));
  QPointer<ColumnHeader> self = this;
  connect(menu, &QMenu::triggered, menu, [self, done](QAction* action) {
    if (!self) return;
    // A copy, because the write below can lead to a setColumn call that replaces column_.
    const std::string columnId = self->column_.id();
    if (action->data() == QStringLiteral("done-column")) {
      // Choosing the entry on the present done column clears the setting; on another column it
      // moves the setting here.
      self->container_->notifier(boardsProvider)
          .setDoneColumn(self->boardId_, done ? std::nullopt : std::optional<std::string>(columnId));
    } else if (action->data() == QStringLiteral("delete")) {
      showDeleteColumnDialog(self, *self->container_, self->boardId_, columnId);
    }
  });
  menu->popup(globalPosition);
}

void ColumnHeader::paintEvent(QPaintEvent*) {
  const ThemePreset& p = paletteOf(this).preset;
  QPainter painter(this);
  QColor highlight = p.text;
  // At full hover the row is tinted with 4 % of the text colour, halfway through the fade with 2
  // %.
  highlight.setAlphaF(static_cast<float>(0.04 * highlight_.value()));
  painter.fillRect(rect(), highlight);
  painter.fillRect(QRect(0, height() - 1, width(), 1), p.border);
}

}  // namespace velmora
