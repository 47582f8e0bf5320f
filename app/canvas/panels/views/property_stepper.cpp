/*
 * Shows a caption and a boxed number, and turns clicks on two painted arrows into reported
 * changes. The field knows only its text and a direction callback; the stepper holds the inputs,
 * works out the new value and reports it. A click does not alter the shown number by itself: that
 * follows when setInputs brings the new value, so the next click counts from whatever was last
 * handed in.
 */
#include "app/canvas/panels/views/property_stepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "app/canvas/panels/node_property_values.h"
#include "app/core/held_call.h"
#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"

namespace velmora {

// The boxed number with its arrows; a click on an arrow steps the value.
class InspectorStepperField : public QWidget {
 public:
  InspectorStepperField(std::function<void(int)> onStep) : onStep_(std::move(onStep)) {
    setFixedSize(InspectorStepper::kFieldWidth, InspectorStepper::kFieldHeight);
    setCursor(Qt::PointingHandCursor);
  }

  void setText(const QString& text) {
    text_ = text;
    update();
  }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePreset& preset = paletteOf(this).preset;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(preset.border, 1));
    painter.setBrush(preset.field);
    // The half-pixel inset keeps the one-pixel outline wholly inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setPen(preset.text);
    painter.setFont(themeFont(FontFace::body, 400, 11));
    // The number is centred in the 50 - 14 = 36 pixels left of the arrows, not in the whole field.
    painter.drawText(QRectF(0, 0, width() - InspectorStepper::kArrowWidth, height()), Qt::AlignCenter, text_);
    drawIcon(painter, QRectF(InspectorStepper::upArrowRect()), icons::stepUp, preset.textMuted, 12);
    // The down arrow is the glyph that also marks an expanded list.
    drawIcon(painter, QRectF(InspectorStepper::downArrowRect()), icons::expanded, preset.textMuted, 12);
  }

  void mousePressEvent(QMouseEvent* event) override {
    // Taken here, so a press on the field never starts a sideways drag of the strip.
    event->accept();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // The place of release decides, not the place of the press. The arrow rectangles do not
    // overlap, so one release steps at most once, and a release on the number does nothing.
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (InspectorStepper::upArrowRect().contains(at)) onStep_(+1);
    if (InspectorStepper::downArrowRect().contains(at)) onStep_(-1);
  }

 private:
  std::function<void(int)> onStep_;
  QString text_;
};

InspectorStepper::InspectorStepper(Inputs inputs, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  caption_ = new QLabel;
  caption_->setFont(themeFont(FontFace::body, 400, 10));
  field_ = new InspectorStepperField([this](int direction) {
    // Reads inputs_ at the time of the click, so the callback stays valid after setInputs replaces
    // them. The result is passed on without being limited to a range.
    callHeld(inputs_.onChange, inputs_.value + direction * kInspectorStep);
  });
  row->addWidget(caption_, 0, Qt::AlignVCenter);
  row->addWidget(field_, 0, Qt::AlignVCenter);
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &InspectorStepper::refreshColors);
  // Comes last because it writes into the caption and the field, which must exist by then.
  setInputs(std::move(inputs));
}

void InspectorStepper::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  caption_->setText(inputs_.caption);
  field_->setText(QString::fromStdString(inspectorValueText(inputs_.value)));
  refreshColors();
}

QString InspectorStepper::caption() const { return caption_->text(); }
QString InspectorStepper::valueText() const { return field_->text(); }
QWidget* InspectorStepper::field() const { return field_; }

// Both arrows stay one pixel clear of the right border, starting at x = 50 - 14 - 1 = 35. The
// upper one covers rows 1 to 13 and the lower one rows 14 to 26. Painting and hit testing share
// these rectangles, so a change here moves both together.
QRect InspectorStepper::upArrowRect() { return {kFieldWidth - kArrowWidth - 1, 1, kArrowWidth, kFieldHeight / 2 - 1}; }
QRect InspectorStepper::downArrowRect() {
  return {kFieldWidth - kArrowWidth - 1, kFieldHeight / 2, kArrowWidth, kFieldHeight / 2 - 1};
}

void InspectorStepper::refreshColors() {
  QPalette colors = caption_->palette();
  colors.setColor(QPalette::WindowText, paletteOf(this).preset.textMuted);
  caption_->setPalette(colors);
  // The field looks up the theme as it paints, so a repaint is enough for it, while the label
  // needs its palette rewritten.
  field_->update();
}

}  // namespace velmora
