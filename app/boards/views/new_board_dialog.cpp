/*
 * Builds a frameless-looking panel, painted by the dialog itself, in which a board gets a name and
 * a set of columns. Picking a chip calls selectTemplate, which stores the name in selected_ and
 * updates the chips and the preview; the template itself is looked up again from that name
 * whenever it is needed. Enter in the name field and the create button both end in
 * createBoardFromDialog, which hands name and columns to the boards notifier. The functions at the
 * end build the dialog, show it and put the focus in its field.
 */
#include "app/boards/views/new_board_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/model/boards/board_list_notifier.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/theme/focus_marks.h"
#include "app/ui/widgets/focus_order.h"
#include "app/ui/widgets/key_activation.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {

namespace {
constexpr int kDialogRadius = 16;
// Space between the panel's edge and its content. ChipFlow::sizeHint subtracts it twice from the
// panel width, so it must match the layout margins set in the dialog's constructor.
constexpr int kPadding = 24;
constexpr int kChipGap = 8;

QColor mix(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor withAlpha(QColor color, qreal alpha) {
  color.setAlphaF(alpha);
  return color;
}

// Margins, panelRect and painting all take their shadows from here, so the room left around the
// panel matches what is drawn. Dark palettes get none; the light ones use black at alpha 51 and 31
// of 255, about 20 % and 12 %.
std::vector<BoxShadow> panelShadowsOf(const ThemePalette& palette) {
  if (palette.preset.isDark) return {};
  return {{QColor(0, 0, 0, 51), QPointF(0, 2), 4, 0}, {QColor(0, 0, 0, 31), QPointF(0, 16), 40, 0}};
}
}  // namespace

// One template to pick: its name in a small rounded box, in the accent while chosen.
class TemplateChip : public QWidget {
 public:
  // The chip only reports a pick through the callback. It doesn't mark itself, because the dialog
  // has to unmark the other chips in the same step.
  TemplateChip(QString name, std::function<void()> picked, QWidget* parent)
      : QWidget(parent), name_(std::move(name)), picked_(std::move(picked)),
        selection_(this, 150, QEasingCurve::Linear, 0, [this] { update(); }) {
    setCursor(Qt::PointingHandCursor);
    const QFontMetrics metrics(themeFont(FontFace::body, 400, 12));
    // Measured with the font that paintEvent uses, plus 12 px left and right and 6 px above and
    // below. The size is fixed so ChipFlow can place chips by their current width.
    setFixedSize(metrics.horizontalAdvance(name_) + 24, metrics.height() + 12);
    setProperty(kFocusMarkRadius, 8);
    setAccessibleName(name_);
    activateByKeys(this, [this] {
      if (picked_) picked_();
    });
  }
  const QString& name() const { return name_; }
  // Without animation the chip shows its state at once, as the dialog needs for the chip chosen at
  // opening.
  void setSelected(bool selected, bool animate) {
    if (animate) {
      selection_.animateTo(selected ? 1.0 : 0.0);
    } else {
      selection_.jumpTo(selected ? 1.0 : 0.0);
    }
  }
  // Reads where the animation is heading, not where it is, so the answer is right immediately
  // after setSelected.
  bool isSelected() const { return selection_.target() > 0.5; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    const QColor accent = resolveAccentColor(palette);
    const qreal t = selection_.value();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1 px border on the outermost pixels; on the bare rect half
    // of it would be cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, mix(palette.preset.raised, withAlpha(accent, 0.12), t));
    painter.setPen(QPen(mix(palette.preset.border, accent, t), 1));
    painter.drawPath(path);
    painter.setFont(themeFont(FontFace::body, 400, 12));
    painter.setPen(mix(palette.preset.textSecondary, accent, t));
    painter.drawText(rect(), Qt::AlignCenter, name_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A press that is dragged off the chip and released outside picks nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && picked_) picked_();
  }

 private:
  QString name_;
  std::function<void()> picked_;
  AnimatedValue<qreal> selection_;
};

// The chips in rows that wrap, 8 px apart both ways.
class ChipFlow : public QWidget {
 public:
  explicit ChipFlow(QWidget* parent) : QWidget(parent) {
    setArrowKeyGroup(this, Qt::Horizontal);
    // The layout asks for the height that belongs to the width it gives, and Fixed keeps it from
    // stretching the rows beyond that.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool hasHeightForWidth() const override { return true; }
  // Measures with the same walk that resizeEvent uses to move the chips, so the reserved height
  // fits the real rows.
  int heightForWidth(int width) const override { return place(width, false); }
  QSize sizeHint() const override { return {NewBoardDialog::kPanelWidth - 2 * kPadding, heightForWidth(NewBoardDialog::kPanelWidth - 2 * kPadding)}; }

 protected:
  void resizeEvent(QResizeEvent*) override { place(width(), true); }

 private:
  // Walks the chips in creation order and returns the height used. With a width of 372 and chips
  // of 100 × 30, three fit (they start at 0, 108 and 216); the fourth would end at 424, so it
  // wraps to y = 38 and the result is 68. With no chips it is 0.
  int place(int width, bool move) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QObject* child : children()) {
      // TemplateChip has no Q_OBJECT, so qobject_cast can't be used to recognise it.
      auto* chip = dynamic_cast<TemplateChip*>(child);
      if (!chip) continue;
      // The test for x > 0 lets a chip wider than the whole row stay at the row's start instead of
      // leaving an empty row above it.
      if (x > 0 && x + chip->width() > width) {
        x = 0;
        y += rowHeight + kChipGap;
        rowHeight = 0;
      }
      if (move) chip->move(x, y);
      x += chip->width() + kChipGap;
      rowHeight = std::max(rowHeight, chip->height());
    }
    return y + rowHeight;
  }
};

NewBoardDialogButton::NewBoardDialogButton(QString label, bool primary, std::function<void()> action, QWidget* parent)
    : HoverAwareWidget(parent), label_(std::move(label)), primary_(primary), action_(std::move(action)),
      highlight_(this, 150, QEasingCurve::Linear, 0, [this] { update(); }) {
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(label_);
  // sizeHint reads label_ and primary_, which the initialiser list has already set.
  setFixedSize(sizeHint());
  activateByKeys(this, [this] { click(); });
}

QSize NewBoardDialogButton::sizeHint() const {
  const QFontMetrics metrics(themeFont(FontFace::heading, primary_ ? 600 : 400, 13));
  return {metrics.horizontalAdvance(label_) + 32, metrics.height() + 16};
}

// Mouse and keyboard both arrive here; a button without an action does nothing.
void NewBoardDialogButton::click() {
  if (action_) action_();
}

void NewBoardDialogButton::hoverChanged() {
  highlight_.animateTo(isHovered() ? 1.0 : 0.0);
  update();
}

void NewBoardDialogButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
}

void NewBoardDialogButton::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  QColor fill;
  QColor border;
  QColor text;
  // The primary button looks the same hovered or not, while the other fades from a bare outline to
  // a faint accent fill: halfway, at t = 0.5, the fill's alpha is 0.06.
  if (primary_) {
    fill = border = accent;
    text = contrastTextColor(accent);
  } else {
    const qreal t = highlight_.value();
    fill = withAlpha(accent, 0.12 * t);
    border = mix(palette.preset.border, accent, t);
    text = mix(palette.preset.textSecondary, accent, t);
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  painter.fillPath(path, fill);
  painter.setPen(QPen(border, 1));
  painter.drawPath(path);
  painter.setFont(themeFont(FontFace::heading, primary_ ? 600 : 400, 13));
  painter.setPen(text);
  painter.drawText(rect(), Qt::AlignCenter, label_);
}

NewBoardDialog::NewBoardDialog(StateContainer& container, std::optional<std::string> initialName, QWidget* parent)
    : QDialog(parent), container_(&container), palette_(paletteOf()) {
  setObjectName("newBoardDialog");
  // Leaves the area around the rounded panel see-through, so the shadow falls on whatever lies
  // behind the dialog.
  setAttribute(Qt::WA_TranslucentBackground);
  const ThemePreset& p = palette_.preset;
  // The window is larger than the panel by the shadow's extent. That room is added to the margins
  // here and to the fixed width below, and panelRect takes it off again.
  const QMargins room = shadowExtent(panelShadowsOf(palette_));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(room.left() + kPadding, room.top() + kPadding, room.right() + kPadding,
                             room.bottom() + kPadding);
  column->setSpacing(0);

  name_ = new QLineEdit(QString::fromStdString(initialName.value_or("")), this);
  keepTextFieldPlain(name_);
  name_->setPlaceholderText(tr("Board name"));
  name_->setAccessibleName(tr("Board name"));
  name_->setFont(themeFont(FontFace::heading, 600, 16));
  name_->setStyleSheet(QString("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                               " padding: 10px 12px; } QLineEdit:focus { border-color: %4; }")
                           .arg(p.field.name(QColor::HexArgb), p.text.name(QColor::HexArgb),
                                p.border.name(QColor::HexArgb), resolveAccentColor(palette_).name(QColor::HexArgb)));
  // The style sheet sets no placeholder colour of its own, so it goes in through the widget's
  // palette.
  QPalette fieldPalette = name_->palette();
  fieldPalette.setColor(QPalette::PlaceholderText, p.textMuted);
  name_->setPalette(fieldPalette);
  // The filter sees Enter before the line edit and the dialog do.
  name_->installEventFilter(this);
  column->addWidget(name_);
  column->addSpacing(20);

  auto* label = new QLabel(tr("// columns"), this);
  label->setFont(themeFont(FontFace::body, 400, 12));
  label->setStyleSheet(QString("color: %1;").arg(p.textMuted.name(QColor::HexArgb)));
  column->addWidget(label);
  column->addSpacing(8);

  auto* flow = new ChipFlow(this);
  for (const BoardTemplate& boardTemplate : boardTemplates()) {
    // The callback keeps its own copy of the name, so it doesn't depend on the loop's reference.
    const std::string name = boardTemplate.name;
    auto* chip = new TemplateChip(QString::fromStdString(name), [this, name] { selectTemplate(name); }, flow);
    chip->setSelected(name == selected_, false);
    chips_.push_back(chip);
  }
  column->addWidget(flow);
  column->addSpacing(12);

  // Must exist before refresh runs at the end of the constructor, since that writes into it.
  preview_ = new QLabel(this);
  preview_->setFont(themeFont(FontFace::body, 400, 12));
  preview_->setStyleSheet(QString("color: %1;").arg(p.textMuted.name(QColor::HexArgb)));
  preview_->setWordWrap(true);
  column->addWidget(preview_);
  column->addSpacing(24);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(12);
  actions->addStretch();
  cancel_ = new NewBoardDialogButton(tr("cancel"), false, [this] { reject(); }, this);
  create_ = new NewBoardDialogButton(tr("create board"), true, [this] { createBoardFromDialog(); }, this);
  actions->addWidget(cancel_);
  actions->addWidget(create_);
  column->addLayout(actions);

  setFixedWidth(kPanelWidth + room.left() + room.right());
  refresh();
  name_->setFocus(Qt::OtherFocusReason);
}

// Falls back to the first template when selected_ matches none, so the template list must not be
// empty.
const BoardTemplate& NewBoardDialog::selectedTemplate() const {
  for (const BoardTemplate& boardTemplate : boardTemplates()) {
    if (boardTemplate.name == selected_) return boardTemplate;
  }
  return boardTemplates().front();
}

// An unknown name is stored all the same: no chip is marked then, and preview and creation use the
// first template.
void NewBoardDialog::selectTemplate(const std::string& name) {
  selected_ = name;
  for (TemplateChip* chip : chips_) chip->setSelected(chip->name().toStdString() == selected_, true);
  refresh();
}

// The header only declares TemplateChip, so the pointers can be turned into QWidget pointers only
// here, where the class is complete.
std::vector<QWidget*> NewBoardDialog::chips() const { return {chips_.begin(), chips_.end()}; }

QString NewBoardDialog::previewText() const { return preview_->text(); }

void NewBoardDialog::refresh() { preview_->setText(QString::fromStdString(templatePreview(selectedTemplate()))); }

QRect NewBoardDialog::panelRect() const { return rect() - shadowExtent(panelShadowsOf(palette_)); }

void NewBoardDialog::createBoardFromDialog() {
  // "  Work " becomes "Work"; a name of blanks becomes empty, and the dialog stays open.
  const std::string name = name_->text().trimmed().toStdString();
  if (name.empty()) return;
  container_->notifier(boardsProvider).createBoard(name, selectedTemplate().columns);
  // A dialog that isn't showing, or was closed while the board was being created, isn't accepted.
  if (isVisible()) accept();
}

bool NewBoardDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == name_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Qt reports the main key as Return and the keypad's as Enter; both create the board. Other
    // keys go on to the field.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      createBoardFromDialog();
      return true;  // never the dialog's default button
    }
  }
  return QDialog::eventFilter(watched, event);
}

void NewBoardDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = QRectF(panelRect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Painted from back to front: shadow, surface, border, then the theme's outline, so nothing
  // covers the border but the outline.
  paintBoxShadows(painter, panel, kDialogRadius, panelShadowsOf(palette_));
  QPainterPath path;
  path.addRoundedRect(panel, kDialogRadius, kDialogRadius);
  painter.fillPath(path, palette_.preset.surface);
  painter.setPen(QPen(palette_.preset.border, 1));
  painter.drawPath(path);
  paintOutlineDecoration(painter, panel, outlineDecoration(palette_, kDialogRadius));
}

NewBoardDialog* newBoardDialogBuilder(StateContainer& container, std::optional<std::string> initialName) {
  return new NewBoardDialog(container, std::move(initialName));
}

BlurredDialogRoute* showNewBoardDialog(QWidget* context, StateContainer& container,
                                       std::optional<std::string> initialName) {
  NewBoardDialog* dialog = newBoardDialogBuilder(container, std::move(initialName));
  BlurredDialogRoute* route = showPlainDialog(context, dialog);
  // The constructor asked for the focus before the dialog was shown, so it is asked for again once
  // the route has taken the dialog.
  dialog->nameField()->setFocus(Qt::OtherFocusReason);
  return route;
}

// An empty query gives an empty field, the same as passing no name.
BlurredDialogRoute* newBoardFromSearch(QWidget* context, StateContainer& container, const std::string& query) {
  return showNewBoardDialog(context, container, query);
}

}  // namespace velmora
