/*
 * Offers palette swatches, recent colours and a fold-out chooser for a free colour, and reports
 * previews through hovered and choices through picked. Swatch taps and the chooser's Apply meet in
 * pickColor(), which also extends the shared list of recent colours. The chooser's parts share one
 * state, hsv_: the square, the hue strip and the hex field write it through setPickerHsv(), which
 * repaints them and sends a preview. The chosen value_ is separate from it and changes only
 * through setValue(), which moves the selection marks. The chooser's widgets are created when it
 * is first opened.
 */
#include "app/ui/widgets/color_picker.h"

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/theme/color_rules.h"
#include "app/ui/theme/qt_theme.h"
#include "app/ui/widgets/color_swatch.h"
#include "app/ui/widgets/recent_colors.h"
#include "app/ui/widgets/plain_text_input.h"

#include <QConicalGradient>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include "app/ui/theme/focus_marks.h"
#include "app/ui/widgets/key_activation.h"

namespace velmora {

namespace {

constexpr int kPadding = 12;
constexpr int kInnerWidth = ColorPicker::kWidth - 2 * kPadding;
constexpr int kSwatchSpacing = 6;
// A row of n swatches has only n - 1 gaps, so one gap is added to the width before dividing. For
// example, a side of 24 in a width of 204 gives 210 / 30 = 7, and 7 * 24 + 6 * 6 is exactly 204.
constexpr int kSwatchesPerRow = (kInnerWidth + kSwatchSpacing) / (ColorSwatch::kSide + kSwatchSpacing);
constexpr int kSquareHeight = 120;
constexpr int kHueHeight = 14;
constexpr int kMarker = 14;
constexpr int kAnimationMs = 180;
// The palette entries offered as swatches: the twelve without their near-repeats.
constexpr int kPaletteEntries[] = {0, 1, 2, 3, 4, 5, 6, 10};

QLabel* sectionTitle(const QString& text) {
  auto* title = new QLabel(text);
  title->setFont(themeFont(FontFace::body, 400, 10));
  QPalette pal = title->palette();
  pal.setColor(QPalette::WindowText, paletteOf(title).preset.textMuted);
  title->setPalette(pal);
  title->setContentsMargins(0, 0, 0, 6);
  return title;
}

QColor pureHue(double hue) { return HsvColor{1, hue, 1, 1}.toColor(); }

// The 14 px marker of the square and the hue strip: a white ring, filled or not, with a soft
// black shadow (38 %, blur 3).
void paintMarker(QPainter& painter, QPointF topLeft, const std::optional<QColor>& fill) {
  const QRectF box(topLeft, QSizeF(kMarker, kMarker));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The soft shadow is built from three rings, widest and faintest first: widths 5, 4 and 3 with
  // alpha 24, 32 and 48. They overlap, so the shadow darkens towards the white ring.
  for (int i = 3; i >= 1; --i) {
    painter.setPen(QPen(QColor(0, 0, 0, 97 / (i + 1)), 2 + i));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
  }
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
  painter.drawEllipse(box.adjusted(1, 1, -1, -1));
  painter.restore();
}

QEasingCurve customCurve() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  // Starts fast and slows down towards the end.
  curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
  return curve;
}

// An area of the custom chooser that sets the colour where it is pressed or dragged.
class DragArea : public QWidget {
 public:
  DragArea(QWidget* parent, const char* name, QSize size, Qt::CursorShape cursor) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setFixedSize(size);
    setCursor(cursor);
  }

 protected:
  // Receives positions in the widget's own coordinates. They can lie outside it, because a drag
  // goes on after the pointer has left the widget, so implementations have to clamp.
  virtual void pick(QPointF at) = 0;
  void mousePressEvent(QMouseEvent* event) override { pick(event->position()); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) pick(event->position());
  }
};

}  // namespace

// Saturation to the right, value upwards, for the current hue.
class ColorPicker::SaturationValueSquare : public DragArea {
 public:
  explicit SaturationValueSquare(ColorPicker* picker)
      : DragArea(picker, "saturationValueSquare", {kInnerWidth, kSquareHeight}, Qt::CrossCursor), picker_(picker) {}

 protected:
  // Two gradients laid over each other give the square: white to the pure hue from left to right,
  // then a darkening from top to bottom.
  void paintEvent(QPaintEvent*) override {
    const HsvColor& hsv = picker_->hsv_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.setClipPath(shape);
    QLinearGradient across(0, 0, width(), 0);
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, pureHue(hsv.hue));
    painter.fillRect(rect(), across);
    QLinearGradient down(0, 0, 0, height());
    // Qt::transparent is black with alpha 0, so this gradient adds only darkness and no tint.
    down.setColorAt(0, Qt::transparent);
    down.setColorAt(1, Qt::black);
    painter.fillRect(rect(), down);
    // Half the marker's size is taken off so that its centre sits on the colour; value 1 is at the
    // top, hence the reversed height.
    paintMarker(painter, QPointF(hsv.saturation * width() - kMarker / 2.0, (1 - hsv.value) * height() - kMarker / 2.0),
                std::nullopt);
  }
  void pick(QPointF at) override {
    // Starting from the present colour keeps the hue, and also an alpha that was typed as eight
    // hex digits.
    HsvColor hsv = picker_->hsv_;
    hsv.saturation = std::clamp(at.x() / width(), 0.0, 1.0);
    // On the 120 px high square, a press at y = 30 gives value 0.75.
    hsv.value = 1 - std::clamp(at.y() / height(), 0.0, 1.0);
    picker_->setPickerHsv(hsv);
  }

 private:
  ColorPicker* picker_;
};

class ColorPicker::HueSlider : public DragArea {
 public:
  explicit HueSlider(ColorPicker* picker)
      : DragArea(picker, "hueSlider", {kInnerWidth, kHueHeight}, Qt::PointingHandCursor), picker_(picker) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient hues(0, 0, width(), 0);
    // Seven stops, 60 degrees apart, are enough: between two of them just one component changes,
    // and it does so evenly, as the gradient does.
    for (int i = 0; i <= 6; ++i) hues.setColorAt(i / 6.0, pureHue(i * 60.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawRoundedRect(QRectF(rect()), kHueHeight / 2.0, kHueHeight / 2.0);
    const double hue = picker_->hsv_.hue;
    // The strip is as high as the marker, so the marker needs no vertical offset.
    paintMarker(painter, QPointF(hue / 360 * width() - kMarker / 2.0, 0), pureHue(hue));
  }
  void pick(QPointF at) override {
    HsvColor hsv = picker_->hsv_;
    // The right end gives 360 and not 0. Both are red, but the marker stays at the end where the
    // pointer is.
    hsv.hue = std::clamp(at.x() / width(), 0.0, 1.0) * 360;
    picker_->setPickerHsv(hsv);
  }

 private:
  ColorPicker* picker_;
};

// The rainbow circle that opens and closes the custom chooser.
class ColorPicker::CustomToggle : public QWidget {
 public:
  explicit CustomToggle(ColorPicker* picker) : QWidget(picker), picker_(picker) {
    setObjectName(QStringLiteral("customToggle"));
    setFixedSize(ColorSwatch::kSide, ColorSwatch::kSide);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Custom color"));
    setProperty(kFocusMarkRadius, ColorSwatch::kSide / 2);
    // Gives the keyboard the same action as the mouse release below.
    activateByKeys(this, [this] { picker_->toggleCustom(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePreset& p = paletteOf(this).preset;
    const bool open = picker_->customOpen_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A sweep from red through yellow, green, cyan, blue and magenta back to red, clockwise
    // from the right (a conical gradient runs the other way, so the stops are mirrored).
    QConicalGradient sweep(QRectF(rect()).center(), 0);
    // The mirrored stops run 0, 300, 240, 180, 120, 60, 0, so the circle closes in red without a
    // seam.
    for (int i = 0; i <= 6; ++i) sweep.setColorAt(i / 6.0, pureHue(i == 0 ? 0 : 360 - i * 60.0));
    const qreal width = open ? 2 : 1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(open ? p.text : p.border);
    // A full disc in the ring colour goes first; the smaller sweep painted over it leaves a rim of
    // 1 px, or 2 px while the chooser is open.
    painter.drawEllipse(QRectF(rect()));
    painter.setBrush(sweep);
    painter.drawEllipse(QRectF(rect()).adjusted(width, width, -width, -width));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acting on release and only inside the circle lets the user drag off to cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) picker_->toggleCustom();
  }

 private:
  ColorPicker* picker_;
};

class ColorPicker::ColorPreview : public QWidget {
 public:
  explicit ColorPreview(ColorPicker* picker) : QWidget(picker), picker_(picker) {
    setObjectName(QStringLiteral("colorPreview"));
    setFixedSize(ColorSwatch::kSide, ColorSwatch::kSide);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paletteOf(this).preset.border);
    // The border is a filled shape that the colour, inset by 1 px, covers except for its rim.
    painter.drawRoundedRect(QRectF(rect()), 5, 5);
    painter.setBrush(picker_->hsv_.toColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
  }

 private:
  ColorPicker* picker_;
};

// The custom chooser starts from the given colour, or from the default accent when the value is
// negative and so means no colour. The sections are stacked in one column: palette, recent,
// custom.
ColorPicker::ColorPicker(StateContainer& container, std::int64_t value, std::optional<QString> extraOptionLabel,
                         QWidget* parent)
    : QWidget(parent),
      value_(value),
      extraOptionLabel_(std::move(extraOptionLabel)),
      hsv_(HsvColor::fromColor(value >= 0 ? colorForIndex(value) : QColor::fromRgba(kDefaultAccent))),
      container_(container) {
  setFixedWidth(kWidth);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column_->setSpacing(0);

  column_->addWidget(sectionTitle(QStringLiteral("// colors")));
  swatchArea_ = new QWidget;
  auto* grid = new QGridLayout(swatchArea_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(kSwatchSpacing);
  grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  std::vector<QWidget*> swatches;
  auto hover = [this](std::optional<std::int64_t> v) { emit hovered(v); };
  auto tap = [this](std::int64_t v) { pickColor(v); };
  if (extraOptionLabel_) {
    // The label also decides the look of the swatch for no colour: "Basic" shows a plain card
    // square, any other label adds the icon.
    const bool plain = *extraOptionLabel_ == QLatin1String("Basic");
    auto* none = new ColorSwatch(paletteOf(this).preset.card, value_ < 0, -1,
                                 plain ? std::nullopt : std::optional<icons::Icon>(icons::noColor));
    none->setToolTip(*extraOptionLabel_);
    none->setObjectName(QStringLiteral("noColorSwatch"));
    swatches.push_back(none);
  }
  // These swatches carry the palette index as their value, so a tap reports 0 to 6 or 10, while
  // recent and custom colours are reported as ARGB numbers.
  for (int entry : kPaletteEntries) swatches.push_back(new ColorSwatch(colorForIndex(entry), false, entry, std::nullopt));
  // The cast holds because the list contains nothing but colour swatches at this point; the toggle
  // is not one and must be added after this loop.
  for (QWidget* widget : swatches) {
    auto* swatch = static_cast<ColorSwatch*>(widget);
    swatch->onTap = tap;
    swatch->onHover = hover;
  }
  toggle_ = new CustomToggle(this);
  swatches.push_back(toggle_);
  for (std::size_t i = 0; i < swatches.size(); ++i) {
    // Fills the grid row by row: with 7 to a row, the item at index 8 lands in row 1, column 1.
    grid->addWidget(swatches[i], static_cast<int>(i) / kSwatchesPerRow, static_cast<int>(i) % kSwatchesPerRow);
  }
  column_->addWidget(swatchArea_);

  recentArea_ = new QWidget;
  auto* recentColumn = new QVBoxLayout(recentArea_);
  recentColumn->setContentsMargins(0, 12, 0, 0);
  recentColumn->setSpacing(0);
  recentColumn->addWidget(sectionTitle(QStringLiteral("// recent")));
  auto* recentGridHost = new QWidget;
  recentGrid_ = new QGridLayout(recentGridHost);
  recentGrid_->setContentsMargins(0, 0, 0, 0);
  recentGrid_->setSpacing(kSwatchSpacing);
  recentGrid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  recentColumn->addWidget(recentGridHost);
  column_->addWidget(recentArea_);

  customArea_ = new QWidget;
  // The closed state is height 0 and hidden, which is where the first opening animation starts.
  customArea_->setMaximumHeight(0);
  customArea_->hide();
  column_->addWidget(customArea_);
  customAnimation_ = new QPropertyAnimation(customArea_, "maximumHeight", this);
  customAnimation_->setDuration(kAnimationMs);
  customAnimation_->setEasingCurve(customCurve());
  connect(customAnimation_, &QPropertyAnimation::finished, this, [this] {
    // Checked at the end of the animation, so that the area is hidden after folding in but stays
    // after folding out.
    if (!customOpen_) customArea_->hide();
  });

  // Fills the row from the present list; the subscription below rebuilds it with the lists it
  // delivers later.
  rebuildRecent(container_.read(recentColorsProvider));
  recentSubscription_ = container_.listen(
      recentColorsProvider, [this](const std::vector<std::int64_t>& colors) { rebuildRecent(colors); });
  updateSelection();
}

// Moves the selection marks and nothing else: no signal is sent, and the custom chooser keeps its
// own colour.
void ColorPicker::setValue(std::int64_t value) {
  value_ = value;
  updateSelection();
}

// Includes the swatch for no colour if there is one, but not the custom toggle, which is a
// different class.
std::vector<ColorSwatch*> ColorPicker::paletteSwatches() const {
  auto found = swatchArea_->findChildren<ColorSwatch*>(QString(), Qt::FindChildrenRecursively);
  return {found.begin(), found.end()};
}

// Any choice ends here, from palette, recent row or custom chooser. A negative value is no colour
// and does not enter the recent list. Others are stored as ARGB, so a palette index is turned into
// its colour first, while picked still reports the value as it came.
void ColorPicker::pickColor(std::int64_t value) {
  // The holder is looked up now: after another profile opened, its list is the one to extend.
  if (value >= 0) container_.notifier(recentColorsProvider).pushRecentColor(argbOf(colorForIndex(value)));
  emit picked(value);
}

void ColorPicker::toggleCustom() {
  customOpen_ = !customOpen_;
  toggle_->update();
  if (customOpen_) {
    // A null square_ marks the chooser as not built yet. Building it also installs the layout read
    // below, and as the first toggle is always an opening, that layout exists by then.
    if (!square_) buildCustomChooser();
    customArea_->show();
  }
  const int full = customArea_->layout()->sizeHint().height();
  customAnimation_->stop();
  // Starting from the present height lets a toggle in mid-animation turn round smoothly instead of
  // jumping.
  customAnimation_->setStartValue(customArea_->maximumHeight());
  customAnimation_->setEndValue(customOpen_ ? full : 0);
  customAnimation_->start();
  // Opening previews the chooser's colour at once; closing takes the preview back with an empty
  // value.
  emit hovered(customOpen_ ? std::optional<std::int64_t>(argbOf(hsv_.toColor())) : std::nullopt);
}

// Runs once per picker, on the first opening, and creates the widgets that setPickerHsv() relies
// on.
void ColorPicker::buildCustomChooser() {
  auto* column = new QVBoxLayout(customArea_);
  column->setContentsMargins(0, 12, 0, 0);
  column->setSpacing(0);
  column->addWidget(sectionTitle(QStringLiteral("// custom color")));
  // The picker is passed so that the square can reach the shared colour; adding it to the layout
  // moves it under customArea_, so it folds with the rest.
  square_ = new SaturationValueSquare(this);
  column->addWidget(square_);
  column->addSpacing(10);
  hueSlider_ = new HueSlider(this);
  column->addWidget(hueSlider_);
  column->addSpacing(10);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  preview_ = new ColorPreview(this);
  row->addWidget(preview_);
  row->addSpacing(8);
  hexField_ = new QLineEdit(colorToHex(hsv_.toColor()));
  keepTextFieldPlain(hexField_);
  hexField_->setObjectName(QStringLiteral("hexField"));
  hexField_->setFixedWidth(84);
  hexField_->setFont(themeFont(FontFace::heading, 400, 12));
  hexField_->setStyleSheet(QStringLiteral("QLineEdit { border: none; padding: 0px; background: transparent; color: %1; }")
                               .arg(paletteOf(this).preset.textSecondary.name()));
  row->addWidget(hexField_);
  row->addStretch();
  auto* apply = new QPushButton(QStringLiteral("Apply"));
  apply->setObjectName(QStringLiteral("applyButton"));
  setButtonVariant(apply, ButtonVariant::text);
  apply->setCursor(Qt::PointingHandCursor);
  row->addWidget(apply);
  column->addLayout(row);

  // textEdited reports typing but not setText(), so the text written by setPickerHsv() does not
  // come back here. Unfinished input is passed over: "F8" changes nothing, "F80" sets FF8800.
  connect(hexField_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (const auto color = parseHexColor(text)) setPickerHsv(HsvColor::fromColor(*color), true);
  });
  // Applies the chooser's colour and not the text, so with an unreadable entry the last valid
  // colour is the one picked.
  auto submit = [this] { pickColor(argbOf(hsv_.toColor())); };
  connect(hexField_, &QLineEdit::returnPressed, this, submit);
  connect(apply, &QPushButton::clicked, this, submit);
}

// Needs the custom chooser to be built, as its widgets are used unchecked; the callers are all
// parts of it. This is a preview: the colour is shown and reported as hovered, but neither value_
// nor the recent list changes.
void ColorPicker::setPickerHsv(const HsvColor& hsv, bool fromHexField) {
  hsv_ = hsv;
  square_->update();
  hueSlider_->update();
  preview_->update();
  // While the user types, the field is left alone; otherwise "F80" would turn into "#FF8800" under
  // the cursor before the remaining digits are entered.
  if (!fromHexField) hexField_->setText(colorToHex(hsv_.toColor()));
  emit hovered(argbOf(hsv_.toColor()));
}

void ColorPicker::rebuildRecent(const std::vector<std::int64_t>& colors) {
  // A tap on a recent swatch is what changed the list, so the old ones go after that event.
  for (ColorSwatch* swatch : recentSwatches_) {
    recentGrid_->removeWidget(swatch);
    // Deletion comes later, so the old swatch is hidden now to keep it from showing beside its
    // replacement.
    swatch->hide();
    swatch->deleteLater();
  }
  recentSwatches_.clear();
  // An empty list hides the whole section, title included.
  recentArea_->setVisible(!colors.empty());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // The value of a recent swatch is its ARGB number, which a tap passes on to pickColor().
    auto* swatch = new ColorSwatch(colorFromArgb(colors[i]), false, colors[i], std::nullopt);
    swatch->onTap = [this](std::int64_t v) { pickColor(v); };
    swatch->onHover = [this](std::optional<std::int64_t> v) { emit hovered(v); };
    recentGrid_->addWidget(swatch, static_cast<int>(i) / kSwatchesPerRow, static_cast<int>(i) % kSwatchesPerRow);
    recentSwatches_.push_back(swatch);
  }
  // The new swatches are created unselected, so the marks have to be set again.
  updateSelection();
}

void ColorPicker::updateSelection() {
  const QColor chosen = colorForIndex(value_);
  for (ColorSwatch* swatch : paletteSwatches()) {
    // Palette swatches are compared by colour and not by value, so a value held as ARGB still
    // marks the palette entry of the same colour. The swatch for no colour is marked for any
    // negative value.
    swatch->setSelected(swatch->value() < 0 ? value_ < 0 : sameColor(swatch->color(), chosen));
  }
  // The chosen value is turned into ARGB first, so a palette index also marks its copy in the
  // recent row.
  for (ColorSwatch* swatch : recentSwatches()) swatch->setSelected(swatch->value() == argbOf(chosen));
}

}  // namespace velmora
