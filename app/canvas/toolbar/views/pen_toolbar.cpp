/*
 * Edits the pen's colour, width and eraser mode by reporting each user change through the
 * callbacks in inputs_. New values come back through setInputs, and refresh writes them into the
 * child widgets. The slider counts in hundredths of a width unit, so values are converted on the
 * way in and out. The refreshing_ flag tells the slider changes made by refresh from those made by
 * the user.
 */
#include "app/canvas/toolbar/views/pen_toolbar.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>

#include "app/canvas/toolbar/toolbar_texts.h"
#include "app/canvas/toolbar/views/toolbar_button.h"
#include "app/canvas/toolbar/views/toolbar_panel.h"
#include "app/core/held_call.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/ui/widgets/color_button.h"

namespace velmora {

namespace {

constexpr int kPenSliderWidth = 92;
// A fixed width keeps the row from shifting when the text changes length, as from "9.5" to "16".
constexpr int kPenWidthTextWidth = 22;

}  // namespace

PenToolbarDivider::PenToolbarDivider(QWidget* parent) : QWidget(parent) { setFixedSize(15, 18); }

void PenToolbarDivider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(QRect(7, 0, 1, 18), paletteOf(this).preset.border);
}

PenToolbar::PenToolbar(StateContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  const QMargins shadow = shadowExtent(panelShadows(paletteOf(this)));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(shadow.left() + 8, shadow.top() + 4, shadow.right() + 4, shadow.bottom() + 4);
  PanelShadow::attachToCards(*this, 8, [this] { return std::vector<QRect>{panelRect()}; });
  row->setSpacing(4);

  colorButton_ = new ColorButton(container, inputs_.color, std::nullopt, 26);
  colorButton_->setToolTip(QStringLiteral("Choose color"));
  // The callback is read from inputs_ when a colour is picked, so this one connection serves all
  // later inputs.
  connect(colorButton_, &ColorButton::selected, this, [this](std::int64_t value) {
    callHeld(inputs_.onColor, value);
  });

  widthSlider_ = new QSlider(Qt::Horizontal);
  widthSlider_->setFixedWidth(kPenSliderWidth);
  // The range is 100 to 1600, standing for widths 1 to 16.
  widthSlider_->setRange(static_cast<int>(kMinWidth * kSliderSteps), static_cast<int>(kMaxWidth * kSliderSteps));
  // A single step is 10, a width of 0.1; the page step of 100 is one whole unit.
  widthSlider_->setSingleStep(kSliderSteps / 10);
  widthSlider_->setPageStep(kSliderSteps);
  connect(widthSlider_, &QSlider::valueChanged, this, [this](int value) {
    // The cast comes before the division, so 350 gives 3.5 where integer division would give 3.
    if (!refreshing_) callHeld(inputs_.onWidth, static_cast<double>(value) / kSliderSteps);
  });

  widthText_ = new QLabel;
  widthText_->setFixedWidth(kPenWidthTextWidth);
  widthText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  widthText_->setFont(themeFont(FontFace::body, 400, 10));

  eraserButton_ = new ToolbarButton(container, {.icon = icons::eraser});

  row->addWidget(colorButton_);
  row->addWidget(new PenToolbarDivider);
  row->addWidget(widthSlider_);
  row->addWidget(widthText_);
  row->addWidget(new PenToolbarDivider);
  row->addWidget(eraserButton_);
  // A plain repaint would not be enough on a theme change: the muted text colour is stored in the
  // label's palette and has to be written again by refresh.
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { refresh(); });
  refresh();
}

void PenToolbar::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  refresh();
}

void PenToolbar::refresh() {
  // Must be set before the slider is touched. QSlider emits valueChanged when setValue changes its
  // value, and without the flag a clamped or rounded width would be reported as a user's edit.
  refreshing_ = true;
  colorButton_->setValue(inputs_.color);
  // A width outside the range puts the slider at its nearest end: 20 becomes 16, slider value
  // 1600.
  const double width = std::clamp(inputs_.width, kMinWidth, kMaxWidth);
  // Rounding matters because 2.3 * 100 comes out just below 230 in floating point, and a plain
  // cast would give 229.
  widthSlider_->setValue(static_cast<int>(std::lround(width * kSliderSteps)));
  widthText_->setText(QString::fromStdString(penWidthText(inputs_.width)));
  QPalette textPalette = widthText_->palette();
  textPalette.setColor(QPalette::WindowText, paletteOf(this).preset.textMuted);
  widthText_->setPalette(textPalette);
  eraserButton_->setInputs({
      .icon = icons::eraser,
      .onPress = [this] {
        callHeld(inputs_.onEraser);
      },
      .label = inputs_.eraserOn ? "Eraser on — click a stroke to remove it" : "Eraser",
      .enabled = true,
      .shortcutId = std::nullopt,
      .active = inputs_.eraserOn,
  });
  // Cleared only after the last child is written; from here slider changes count as the user's
  // again.
  refreshing_ = false;
  update();
}

QRect PenToolbar::panelRect() const { return rect().marginsRemoved(shadowExtent(panelShadows(paletteOf(this)))); }

void PenToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintToolbarPanel(painter, *this);
}

}  // namespace velmora
