/*
 * Shows a floating bar with fill and border swatches and a delete button, and opens a colour
 * picker in a second panel next to it. A swatch click goes through togglePicker, which replaces
 * the picker, then to refresh and relayout; hovering in the picker becomes a preview and picking
 * becomes a node change handed to the owner. relayout works out the settled geometry, and
 * placeColumn fits it to the animated size on each step. One edge stays on the anchor throughout:
 * the top when the bar is shown below, otherwise the bottom.
 */
#include "app/canvas/panels/views/quick_style_bar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/held_call.h"
#include "app/theme/color_rules.h"
#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/ui/widgets/resting_tooltip.h"

namespace velmora {

namespace {

// Shared by the panel outline, its decoration and the shadows, so that their corners coincide.
constexpr qreal kStylePanelRadius = 8;

// The look of the canvas's floating panels around its content. Their shadows lie beneath the
// column, so a press on the selection right below the bar still reaches the canvas.
class StylePanel : public QWidget {
 public:
  explicit StylePanel(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    const QRectF panel(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.preset.border, 1));
    painter.setBrush(palette.preset.panel);
    painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), kStylePanelRadius, kStylePanelRadius);
    paintOutlineDecoration(painter, panel, outlineDecoration(palette, kStylePanelRadius));
  }
};

// A fill or border swatch: the kind's icon and a square of the colour.
class StyleSwatch : public QWidget {
 public:
  StyleSwatch(bool border, std::function<void()> onClick) : border_(border), onClick_(std::move(onClick)) {
    // The width is the icon's 13, a gap of 6, the square's 22 and a margin of 4 on either side, 49
    // in all; paintEvent places its parts by the same numbers.
    setFixedSize(13 + 6 + 22 + 8, 30);
    setCursor(Qt::PointingHandCursor);
  }
  void setSwatch(std::int64_t value, bool open) {
    value_ = value;
    open_ = open;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePreset& preset = paletteOf(this).preset;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor iconInk = open_ ? preset.text : preset.textMuted;
    drawIcon(painter, QRectF(4, 8.5, 13, 13), border_ ? icons::borderColor : icons::fillColor, iconInk, 13);
    const QRectF square(4 + 13 + 6, 4, 22, 22);
    painter.setPen(QPen(open_ ? preset.text : preset.border, 2));
    // A negative value means that no colour index is set: the square then shows the card colour,
    // and a border swatch also gets the no-colour icon.
    painter.setBrush(value_ < 0 ? preset.card : colorForIndex(value_));
    painter.drawRoundedRect(square.adjusted(1, 1, -1, -1), 4, 4);
    if (border_ && value_ < 0) drawIcon(painter, square, icons::noColor, preset.textMuted, 12);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
  }

 private:
  bool border_;
  std::function<void()> onClick_;
  std::int64_t value_ = -1;
  bool open_ = false;
};

class StyleDeleteButton : public QWidget {
 public:
  explicit StyleDeleteButton(std::function<void()> onClick) : onClick_(std::move(onClick)) {
    setFixedSize(26, 26);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Delete"));
    new RestingTooltip(this, QuickStyleBar::kDeleteTooltipDelayMs);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawIcon(painter, QRectF(rect()), icons::trash, paletteOf(this).preset.textSecondary, 15);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

class StyleDivider : public QWidget {
 public:
  // The width leaves 8 pixels on either side of the one-pixel line.
  StyleDivider() { setFixedSize(17, 18); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(8, 0, 1, 18), paletteOf(this).preset.border);
  }
};

// The check for an empty list matters because all_of is true for one; without it the fill swatch
// would vanish when there are no styled nodes.
bool allPenStrokes(const std::vector<MindMapNode>& nodes) {
  return !nodes.empty() && std::all_of(nodes.begin(), nodes.end(), [](const MindMapNode& n) { return n.shape() == "pen"; });
}

}  // namespace

QuickStyleBar::QuickStyleBar(StateContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent),
      container_(container),
      inputs_(std::move(inputs)),
      shownSize_(this, kResizeMs, easeOutCurve(), QSizeF(), [this] { placeColumn(); }) {
  setObjectName("quickStyleBar");
  bar_ = new StylePanel(this);
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(6, 4, 6, 4);
  row->setSpacing(0);
  fillSwatch_ = new StyleSwatch(false, [this] { togglePicker(Picker::fill); });
  borderSwatch_ = new StyleSwatch(true, [this] { togglePicker(Picker::border); });
  deleteButton_ = new StyleDeleteButton([this] {
    callHeld(inputs_.onStyleDelete);
  });
  row->addWidget(fillSwatch_);
  row->addWidget(borderSwatch_);
  row->addWidget(new StyleDivider);
  row->addWidget(deleteButton_);
  pickerPanel_ = new StylePanel(this);
  auto* pickerBox = new QVBoxLayout(pickerPanel_);
  pickerBox->setContentsMargins(8, 8, 8, 8);
  pickerPanel_->hide();
  // The shadows ask for the panels' rectangles through this callback, so they follow the panels as
  // they move, and a closed picker panel casts none.
  PanelShadow::attachToCards(*this, kStylePanelRadius, [this] {
    std::vector<QRect> cards;
    for (const QWidget* panel : {bar_, pickerPanel_}) {
      // Clipped with the panel while the column is smaller than it.
      const QRect shown = panel->geometry().intersected(rect());
      if (!panel->isHidden() && !shown.isEmpty()) cards.push_back(shown);
    }
    return cards;
  });
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { refresh(); });
  refresh();
}

QuickStyleBar::~QuickStyleBar() = default;

void QuickStyleBar::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  refresh();
}

// The first node stands for the whole selection, even when the others differ; with no nodes the
// result is -1, the same as no colour.
std::int64_t QuickStyleBar::valueOf(Picker kind) const {
  if (inputs_.styledNodes.empty()) return -1;
  const MindMapNode& first = inputs_.styledNodes.front();
  return kind == Picker::fill ? first.fillColorIndex() : first.colorIndex();
}

void QuickStyleBar::togglePicker(Picker kind) {
  // Asking for the kind that is already open closes it, and asking for the other switches over.
  // Passing none closes as well: an open kind differs from none and so becomes none, and none
  // stays none.
  openPicker_ = openPicker_ == kind ? Picker::none : kind;
  if (picker_) {
    // This can run inside the picker's own picked signal, so the picker must outlive the call and
    // is deleted later. Hiding it at once also takes it out of the panel's size hint, which
    // relayout reads below.
    picker_->hide();
    picker_->deleteLater();
    picker_ = nullptr;
  }
  if (openPicker_ != Picker::none) {
    const bool fill = openPicker_ == Picker::fill;
    // A new picker is built for each opening, because the label of its empty choice and the
    // captured fill flag belong to one kind.
    picker_ = new ColorPicker(container_, valueOf(openPicker_),
                              fill ? QStringLiteral("Basic") : QStringLiteral("No border"), pickerPanel_);
    pickerPanel_->layout()->addWidget(picker_);
    connect(picker_, &ColorPicker::hovered, this, [this, fill](std::optional<std::int64_t> value) {
      if (!inputs_.onStylePreview) return;
      // A hover without a value clears the preview. An index is passed on together with the flag
      // that tells fill from border.
      inputs_.onStylePreview(value ? std::optional<StylePreview>(StylePreview{fill, *value}) : std::nullopt);
    });
    connect(picker_, &ColorPicker::picked, this, [this, fill](std::int64_t value) {
      // The preview is withdrawn before the real change is applied.
      callHeld(inputs_.onStylePreview, std::nullopt);
      // Each restyled node rebuilds the canvas, which hands this bar new inputs while the
      // selection captured by the old ones is still being walked.
      callHeld(inputs_.onApplyStyle, NodeChange([fill, value](const MindMapNode& node) {
                 return fill ? node.copyWith({.fillColorIndex = value}) : node.copyWith({.colorIndex = value});
               }));
      togglePicker(Picker::none);
    });
  }
  // A picker replaced or closed while a colour is hovered could leave its preview standing, so
  // every toggle withdraws it.
  if (inputs_.onStylePreview) inputs_.onStylePreview(std::nullopt);
  refresh();
}

void QuickStyleBar::refresh() {
  // A selection made up only of pen strokes is offered the border swatch alone.
  fillSwatch_->setVisible(!allPenStrokes(inputs_.styledNodes));
  // The casts hold because the constructor creates both swatches as StyleSwatch.
  static_cast<StyleSwatch*>(fillSwatch_)->setSwatch(valueOf(Picker::fill), openPicker_ == Picker::fill);
  static_cast<StyleSwatch*>(borderSwatch_)->setSwatch(valueOf(Picker::border), openPicker_ == Picker::border);
  if (picker_) picker_->setValue(valueOf(openPicker_));
  relayout();
}

// Works out where the panels stand once any animation has ended. With a bar 140 by 38 and a picker
// 200 by 150, the column is 200 wide and 38 + kGap + 150 high, and the bar starts at x = (200 -
// 140) / 2 = 30. The bar takes the anchored end, so the picker opens away from the anchor.
void QuickStyleBar::relayout() {
  const QSize barSize = bar_->sizeHint();
  const bool open = picker_ != nullptr;
  pickerPanel_->setVisible(open);
  const QSize pickerSize = open ? pickerPanel_->sizeHint() : QSize(0, 0);
  columnSize_ = QSize(std::max(barSize.width(), pickerSize.width()),
                      barSize.height() + (open ? kGap + pickerSize.height() : 0));
  const auto panelAt = [&](QSize size, int top) {
    return QRect((columnSize_.width() - size.width()) / 2, top, size.width(), size.height());
  };
  if (inputs_.showBelow) {
    barGeometry_ = panelAt(barSize, 0);
    pickerGeometry_ = open ? panelAt(pickerSize, barSize.height() + kGap) : QRect();
  } else {
    pickerGeometry_ = open ? panelAt(pickerSize, 0) : QRect();
    barGeometry_ = panelAt(barSize, open ? pickerSize.height() + kGap : 0);
  }
  // The default QSizeF given in the constructor counts as empty, which is how the first layout is
  // recognised.
  if (shownSize_.target().isEmpty()) {
    shownSize_.jumpTo(QSizeF(columnSize_));  // a first build shows at once
  } else {
    shownSize_.animateTo(QSizeF(columnSize_));
  }
  // Needed besides the animation's own callback, since the panels can change places while the
  // column's size stays the same.
  placeColumn();
}

void QuickStyleBar::placeColumn() {
  const QSize shown = shownSize_.value().toSize();
  // The size has to be set first: anchorPoint and the clipping of the shadow cards both read it.
  setFixedSize(shown);
  // The panels stand where they do in the settled column, shifted so that its anchored edge
  // meets the widget's; what lies beyond the widget is clipped until the size has caught up.
  const QPoint shift((shown.width() - columnSize_.width()) / 2,
                     inputs_.showBelow ? 0 : shown.height() - columnSize_.height());
  // Above the anchor, with a settled height of 200 of which 120 is shown so far, the shift is 120
  // - 200 = -80. The bar at the column's foot therefore stays put while the picker is uncovered
  // upwards.
  bar_->setGeometry(barGeometry_.translated(shift));
  // A closed picker has a default QRect, which is not valid, so its panel is left where it was.
  if (pickerGeometry_.isValid()) pickerPanel_->setGeometry(pickerGeometry_.translated(shift));
  // Each change of size moves the anchor point within the widget, so the widget is moved again to
  // keep that point in place.
  if (anchor_) move(*anchor_ - anchorPoint());
  // The panels moved inside the widget, which need not have moved or changed its size.
  if (PanelShadow* shadow = PanelShadow::of(*this)) shadow->refresh();
  update();
}

void QuickStyleBar::setAnchor(QPoint anchorInParent) {
  // Remembered, in the parent's coordinates, so that placeColumn can apply it again as the size
  // changes.
  anchor_ = anchorInParent;
  move(*anchor_ - anchorPoint());
}

// The middle of the edge that stays fixed, in the widget's own coordinates.
QPoint QuickStyleBar::anchorPoint() const { return {width() / 2, inputs_.showBelow ? 0 : height()}; }

}  // namespace velmora
