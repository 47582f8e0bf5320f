/*
 * Lays out one row of icons, labels, a colour button and a delete action, and paints the panel
 * behind it. The constructor creates the widgets once; refresh then fills them from inputs_ at
 * construction, after setInputs and on a theme change. Clicks change nothing here: they go to the
 * handlers in inputs_, and the new colour or end shows once the owner passes new inputs.
 */
#include "app/canvas/panels/views/connection_properties.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/canvas/panels/connection_summary.h"
#include "app/canvas/panels/views/property_action.h"
#include "app/core/held_call.h"
#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/color_button.h"
#include "app/ui/widgets/panel_shadow.h"

namespace velmora {

namespace {

constexpr qreal kConnectionPanelRadius = 10;

// An icon of the row, in a palette colour chosen at paint time.
class ConnectionRowIcon : public QWidget {
 public:
  ConnectionRowIcon(icons::Icon icon, int size, bool accent) : icon_(icon), size_(size), accent_(accent) {
    setFixedSize(size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePalette& palette = paletteOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawIcon(painter, QRectF(rect()), icon_, accent_ ? resolveAccentColor(palette) : palette.preset.textMuted, size_);
  }

 private:
  icons::Icon icon_;
  int size_;
  bool accent_;
};

}  // namespace

ConnectionInspector::ConnectionInspector(StateContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName("connectionInspector");
  const QMargins shadow = shadowExtent(panelShadows(paletteOf(this)));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(shadow.left() + 12, shadow.top() + 8, shadow.right() + 8, shadow.bottom() + 8);
  // Passed as a callback because the widget has not reached its final size yet; adjustSize in
  // refresh sets that later.
  PanelShadow::attachToCards(*this, kConnectionPanelRadius, [this] { return std::vector<QRect>{panelRect()}; });
  row->setSpacing(0);
  caption_ = new QLabel(QStringLiteral("Connection: "));
  source_ = new QLabel;
  target_ = new QLabel;
  for (QLabel* label : {caption_, source_, target_}) label->setFont(themeFont(FontFace::body, 400, 12));
  // -1 stands for no colour until the refresh at the end of the constructor sets the connection's
  // own.
  colorButton_ = new ColorButton(container, -1, QStringLiteral("Basic"), 28);
  // inputs_ is read at each click, so handlers from a later setInputs work without connecting
  // again. A handler may lead to setInputs while it still runs, which replaces the function in
  // inputs_; hence callHeld instead of a direct call.
  connect(colorButton_, &ColorButton::selected, this, [this](std::int64_t value) {
    callHeld(inputs_.onColour, value);
  });
  deleteAction_ = new InspectorAction(icons::trash, QStringLiteral("Delete connection (Delete)"), [this] {
    callHeld(inputs_.onDelete);
  }, true);
  row->addWidget(new ConnectionRowIcon(icons::optimizeConnections, 16, true));
  row->addSpacing(12);
  row->addWidget(caption_);
  row->addWidget(source_);
  row->addSpacing(8);
  row->addWidget(new ConnectionRowIcon(icons::arrowRight, 14, false));
  row->addSpacing(8);
  row->addWidget(target_);
  row->addSpacing(24);
  row->addWidget(colorButton_);
  row->addSpacing(12);
  row->addWidget(deleteAction_);
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &ConnectionInspector::refresh);
  // Must come after the labels and the colour button exist, since refresh uses them all.
  refresh();
}

void ConnectionInspector::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  refresh();
}

void ConnectionInspector::refresh() {
  const ConnectionSummary summary = summarizeConnection(inputs_.route, inputs_.nodes);
  const ThemePreset& preset = paletteOf(this).preset;
  // The style sheets hold fixed colour names, so they have to be written again whenever the theme
  // changes.
  caption_->setStyleSheet(QStringLiteral("color: %1;").arg(preset.textMuted.name()));
  const QString ends = QStringLiteral("color: %1;").arg(preset.text.name());
  source_->setStyleSheet(ends);
  target_->setStyleSheet(ends);
  source_->setText(QString::fromStdString(summary.sourceText));
  target_->setText(QString::fromStdString(summary.targetText));
  colorButton_->setValue(summary.colorIndex);
  // Comes after the texts are set, because their length decides the row's width and so the
  // panel's.
  adjustSize();
  // A theme change can leave the size as it was, and then only this call gets the background
  // painted in the new colours.
  update();
}

QString ConnectionInspector::sourceText() const { return source_->text(); }
QString ConnectionInspector::targetText() const { return target_->text(); }

QRect ConnectionInspector::panelRect() const {
  // Takes off the shadow room that the constructor added to the layout margins, leaving the row
  // with its padding.
  return rect().marginsRemoved(shadowExtent(panelShadows(paletteOf(this))));
}

void ConnectionInspector::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  const QRectF panel(panelRect());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.surface);
  // A 1 px pen is centred on its path, so the half-pixel inset makes the border fill whole pixels:
  // a panel from 0 to 100 gets its path at 0.5 and 99.5, covering 0–1 and 99–100.
  painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), kConnectionPanelRadius, kConnectionPanelRadius);
  paintOutlineDecoration(painter, panel, outlineDecoration(palette, kConnectionPanelRadius));
}

}  // namespace velmora
