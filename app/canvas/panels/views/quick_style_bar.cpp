#include "app/canvas/panels/views/quick_style_bar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/theme/color_rules.h"
#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/color_picker.h"

namespace velmora {

namespace {

constexpr qreal kStylePanelRadius = 8;

QMargins stylePanelShadow(const QWidget* widget) { return shadowExtent(panelShadows(paletteOf(widget))); }

// The look of the canvas's floating panels around its content; the widget keeps room for the
// shadows around the panel.
class StylePanel : public QWidget {
 public:
  explicit StylePanel(QWidget* parent) : QWidget(parent) {}
  QRect panelRect() const { return rect().marginsRemoved(stylePanelShadow(this)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    const std::vector<BoxShadow> shadows = panelShadows(palette);
    const QRectF panel(panelRect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBoxShadows(painter, panel, kStylePanelRadius, shadows);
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
  StyleDivider() { setFixedSize(17, 18); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(8, 0, 1, 18), paletteOf(this).preset.border);
  }
};

bool allPenStrokes(const std::vector<MindMapNode>& nodes) {
  return !nodes.empty() && std::all_of(nodes.begin(), nodes.end(), [](const MindMapNode& n) { return n.shape() == "pen"; });
}

}  // namespace

QuickStyleBar::QuickStyleBar(StateContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)) {
  setObjectName("quickStyleBar");
  auto* bar = new StylePanel(this);
  bar_ = bar;
  const QMargins shadow = stylePanelShadow(this);
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(shadow.left() + 6, shadow.top() + 4, shadow.right() + 6, shadow.bottom() + 4);
  row->setSpacing(0);
  fillSwatch_ = new StyleSwatch(false, [this] { togglePicker(Picker::fill); });
  borderSwatch_ = new StyleSwatch(true, [this] { togglePicker(Picker::border); });
  deleteButton_ = new StyleDeleteButton([this] {
    if (inputs_.onStyleDelete) inputs_.onStyleDelete();
  });
  row->addWidget(fillSwatch_);
  row->addWidget(borderSwatch_);
  row->addWidget(new StyleDivider);
  row->addWidget(deleteButton_);
  pickerPanel_ = new StylePanel(this);
  auto* pickerBox = new QVBoxLayout(pickerPanel_);
  pickerBox->setContentsMargins(shadow.left() + 8, shadow.top() + 8, shadow.right() + 8, shadow.bottom() + 8);
  pickerPanel_->hide();
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { refresh(); });
  refresh();
}

void QuickStyleBar::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  refresh();
}

std::int64_t QuickStyleBar::valueOf(Picker kind) const {
  if (inputs_.styledNodes.empty()) return -1;
  const MindMapNode& first = inputs_.styledNodes.front();
  return kind == Picker::fill ? first.fillColorIndex() : first.colorIndex();
}

void QuickStyleBar::togglePicker(Picker kind) {
  openPicker_ = openPicker_ == kind ? Picker::none : kind;
  if (picker_) {
    picker_->hide();
    picker_->deleteLater();
    picker_ = nullptr;
  }
  if (openPicker_ != Picker::none) {
    const bool fill = openPicker_ == Picker::fill;
    picker_ = new ColorPicker(container_, valueOf(openPicker_),
                              fill ? QStringLiteral("Basic") : QStringLiteral("No border"), pickerPanel_);
    pickerPanel_->layout()->addWidget(picker_);
    connect(picker_, &ColorPicker::hovered, this, [this, fill](std::optional<std::int64_t> value) {
      if (!inputs_.onStylePreview) return;
      inputs_.onStylePreview(value ? std::optional<StylePreview>(StylePreview{fill, *value}) : std::nullopt);
    });
    connect(picker_, &ColorPicker::picked, this, [this, fill](std::int64_t value) {
      if (inputs_.onStylePreview) inputs_.onStylePreview(std::nullopt);
      if (inputs_.onApplyStyle) {
        inputs_.onApplyStyle([fill, value](const MindMapNode& node) {
          return fill ? node.copyWith({.fillColorIndex = value}) : node.copyWith({.colorIndex = value});
        });
      }
      togglePicker(Picker::none);
    });
  }
  if (inputs_.onStylePreview) inputs_.onStylePreview(std::nullopt);
  refresh();
}

void QuickStyleBar::refresh() {
  fillSwatch_->setVisible(!allPenStrokes(inputs_.styledNodes));
  static_cast<StyleSwatch*>(fillSwatch_)->setSwatch(valueOf(Picker::fill), openPicker_ == Picker::fill);
  static_cast<StyleSwatch*>(borderSwatch_)->setSwatch(valueOf(Picker::border), openPicker_ == Picker::border);
  if (picker_) picker_->setValue(valueOf(openPicker_));
  relayout();
}

void QuickStyleBar::relayout() {
  const QMargins m = stylePanelShadow(this);
  const QSize barSize = bar_->sizeHint();
  const QSize barPanel = barSize.shrunkBy(m);
  const bool open = picker_ != nullptr;
  pickerPanel_->setVisible(open);
  const QSize pickerSize = open ? pickerPanel_->sizeHint() : QSize();
  const QSize pickerPanel = open ? pickerSize.shrunkBy(m) : QSize(0, 0);
  const int columnWidth = std::max(barPanel.width(), pickerPanel.width());
  const int columnHeight = barPanel.height() + (open ? kGap + pickerPanel.height() : 0);
  setFixedSize(columnWidth + m.left() + m.right(), columnHeight + m.top() + m.bottom());
  const auto placePanel = [&](QWidget* panel, QSize size, int panelTop) {
    panel->setGeometry((width() - size.width()) / 2, panelTop - m.top(), size.width(), size.height());
  };
  if (inputs_.showBelow) {
    placePanel(bar_, barSize, m.top());
    if (open) placePanel(pickerPanel_, pickerSize, m.top() + barPanel.height() + kGap);
  } else {
    if (open) placePanel(pickerPanel_, pickerSize, m.top());
    placePanel(bar_, barSize, m.top() + (open ? pickerPanel.height() + kGap : 0));
  }
  update();
}

QPoint QuickStyleBar::anchorPoint() const {
  const QMargins m = stylePanelShadow(this);
  return {width() / 2, inputs_.showBelow ? m.top() : height() - m.bottom()};
}

}  // namespace velmora
