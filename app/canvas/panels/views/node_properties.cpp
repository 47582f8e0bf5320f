#include "app/canvas/panels/views/node_properties.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/canvas/painters/pen_geometry.h"
#include "app/canvas/panels/views/property_action.h"
#include "app/canvas/panels/views/property_divider.h"
#include "app/canvas/panels/views/property_row.h"
#include "app/canvas/panels/views/property_slider.h"
#include "app/canvas/panels/views/property_stepper.h"
#include "app/canvas/toolbar/views/toolbar_panel.h"
#include "app/core/held_call.h"
#include "app/theme/theme_palette.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/ui/widgets/layout_emptying.h"

namespace velmora {

// The row of controls. A press that no control takes drags the row sideways.
class NodeInspectorStrip : public QWidget {
 public:
  explicit NodeInspectorStrip(QScrollBar* bar) : bar_(bar) {}

  bool isDragging() const { return dragStart_.has_value(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The action buttons leave their presses unclaimed; they are still clicks, not drags.
    for (QWidget* hit = childAt(event->position().toPoint()); hit && hit != this; hit = hit->parentWidget()) {
      if (qobject_cast<InspectorAction*>(hit)) {
        event->ignore();
        return;
      }
    }
    if (event->button() != Qt::LeftButton) return;
    dragStart_ = event->globalPosition().x();
    barStart_ = bar_->value();
    setCursor(Qt::ClosedHandCursor);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!dragStart_) return;
    bar_->setValue(barStart_ - static_cast<int>(std::lround(event->globalPosition().x() - *dragStart_)));
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    dragStart_.reset();
    unsetCursor();
  }

 private:
  QScrollBar* bar_;
  std::optional<qreal> dragStart_;
  int barStart_ = 0;
};

namespace {

// An up-and-down wheel scrolls the sideways-only row too.
class NodeInspectorScroll : public QScrollArea {
 protected:
  void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(horizontalScrollBar(), event); }
};

}  // namespace

NodeInspector::NodeInspector(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), builtKind_(kindOf(inputs_.node)) {
  setObjectName("nodeInspector");
  const QMargins shadow = shadowExtent(panelShadows(paletteOf(this)));
  auto* column = new QVBoxLayout(this);
  // One pixel for the border; the bar keeps clear of the panel's bottom edge.
  column->setContentsMargins(shadow.left() + 1, shadow.top() + 1, shadow.right() + 1, shadow.bottom() + 3);
  PanelShadow::attachToCards(*this, kRadius, [this] { return std::vector<QRect>{panelRect()}; });
  column->setSpacing(0);
  scroll_ = new NodeInspectorScroll;
  scroll_->setFrameShape(QFrame::NoFrame);
  // A click on the strip leaves the keyboard with the canvas, so its keys keep working.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->viewport()->setAutoFillBackground(false);
  strip_ = new NodeInspectorStrip(scroll_->horizontalScrollBar());
  row_ = new QHBoxLayout(strip_);
  row_->setContentsMargins(kRowSpace, kRowSpace, kRowSpace, kRowSpace);
  row_->setSpacing(0);
  scroll_->setWidget(strip_);
  strip_->setAutoFillBackground(false);
  column->addWidget(scroll_);
  buildRows();
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] {
    barLookScrolls_.reset();
    refreshScrollBarLook();
    update();
  });
  connect(scroll_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { refreshScrollBarLook(); });
  refreshScrollBarLook();
}

NodeInspector::Kind NodeInspector::kindOf(const MindMapNode& node) {
  return {.pen = isPenNode(node), .image = node.imagePath().has_value()};
}

void NodeInspector::setInputs(Inputs inputs) {
  inputs_ = std::move(inputs);
  if (kindOf(inputs_.node) != builtKind_) {
    builtKind_ = kindOf(inputs_.node);
    buildRows();
  } else {
    refreshValues();
  }
}

void NodeInspector::change(const MindMapNode& node) {
  // A click at a range's end, or fitting a node that fits already, changes nothing to store.
  if (sameStoredNode(node, inputs_.node)) return;
  callHeld(inputs_.onInspectorChange, node);
}

InspectorSlider::Inputs NodeInspector::sliderInputs(InspectorField field, int width) {
  const InspectorRange range = inspectorRange(field, builtKind_.pen);
  return {.value = inspectorValue(inputs_.node, field),
          .minimum = range.min,
          .maximum = range.max,
          .width = width,
          .onChange = [this, field](double value) { change(withInspectorValue(inputs_.node, field, value)); },
          .onStart = [this] {
            callHeld(inputs_.onSliderStart);
          },
          .onEnd = [this] {
            callHeld(inputs_.onSliderEnd);
          }};
}

void NodeInspector::addSlider(const QString& caption, InspectorField field, int width) {
  auto* slider = new InspectorSlider(sliderInputs(field, width));
  sliders_[field] = slider;
  captions_ << caption;
  row_->addWidget(new InspectorRow(caption, slider), 0, Qt::AlignVCenter);
  row_->addWidget(new InspectorDivider, 0, Qt::AlignVCenter);
}

void NodeInspector::addAction(Action which, const icons::Icon& icon, const QString& label, std::function<void()> onTap,
                              bool danger) {
  auto* button = new InspectorAction(icon, label, std::move(onTap), danger);
  actions_[which] = button;
  // Actions stand 4 px apart; the first follows its divider directly.
  const int count = row_->count();
  if (count > 0 && qobject_cast<InspectorAction*>(row_->itemAt(count - 1)->widget())) row_->addSpacing(4);
  row_->addWidget(button, 0, Qt::AlignVCenter);
}

void NodeInspector::buildRows() {
  // A slider dragged while the rows change kind (another member added a picture) ends its drag
  // as it goes.
  for (auto& [field, slider] : sliders_) slider->hide();
  emptyLayout(*row_, LeavingWidgets::deletedLater);
  sliders_.clear();
  steppers_.clear();
  actions_.clear();
  captions_.clear();

  const bool pen = builtKind_.pen;
  if (!pen) addSlider(QStringLiteral("Corners"), InspectorField::corners, 100);
  addSlider(pen ? QStringLiteral("Line width") : QStringLiteral("Border width"), InspectorField::strokeWidth, 80);
  if (!pen) addSlider(QStringLiteral("Font"), InspectorField::fontSize, 80);

  auto* size = new QWidget;
  auto* steppers = new QHBoxLayout(size);
  steppers->setContentsMargins(0, 0, 0, 0);
  steppers->setSpacing(8);
  for (const auto& [field, caption] :
       {std::pair{InspectorField::width, QStringLiteral("W")}, std::pair{InspectorField::height, QStringLiteral("H")}}) {
    auto* stepper = new InspectorStepper({.caption = caption, .onChange = [this, field](double value) {
                                            change(withInspectorValue(inputs_.node, field, value));
                                          }});
    steppers_[field] = stepper;
    steppers->addWidget(stepper);
  }
  captions_ << QStringLiteral("Size");
  row_->addWidget(new InspectorRow(QStringLiteral("Size"), size), 0, Qt::AlignVCenter);
  row_->addWidget(new InspectorDivider, 0, Qt::AlignVCenter);

  addSlider(QStringLiteral("Rotation"), InspectorField::rotation, 80);

  addAction(Action::fitText, icons::fitToText, QStringLiteral("Fit size to text"), [this] {
    // An image node keeps its size.
    if (const std::optional<MindMapNode> fitted = fittedToText(inputs_.node)) change(*fitted);
  });
  addAction(Action::addImage, icons::addImage, QStringLiteral("Add image"), [this] {
    callHeld(inputs_.onAddImage);  // keeps the node it captured while the chooser is open
  });
  if (builtKind_.image) {
    addAction(Action::removeImage, icons::removeImage, QStringLiteral("Remove image"),
              [this] { change(withoutImage(inputs_.node)); });
  }
  row_->addWidget(new InspectorDivider, 0, Qt::AlignVCenter);
  addAction(Action::remove, icons::trash, QStringLiteral("Delete"), [this] {
    callHeld(inputs_.onInspectorDelete);
  }, true);
  row_->addStretch(1);
  // Rows added to a panel on screen would only show on a later turn, and until then the layout
  // counts them as hidden: the panel would take the height of its margins alone.
  for (int i = 0; i < row_->count(); ++i) {
    if (QWidget* widget = row_->itemAt(i)->widget()) widget->show();
  }
  refreshValues();
}

void NodeInspector::refreshValues() {
  for (auto& [field, slider] : sliders_) slider->setInputs(sliderInputs(field, slider->width()));
  for (auto& [field, stepper] : steppers_) {
    stepper->setInputs({.value = inspectorValue(inputs_.node, field),
                        .caption = stepper->caption(),
                        .onChange = [this, field](double value) {
                          change(withInspectorValue(inputs_.node, field, value));
                        }});
  }
  scroll_->setFixedHeight(strip_->sizeHint().height() + kScrollBarHeight);
  setPanelWidth(panelWidth_);
}

void NodeInspector::setPanelWidth(int width) {
  panelWidth_ = width;
  const QMargins shadow = shadowExtent(panelShadows(paletteOf(this)));
  layout()->activate();
  setFixedSize(width + shadow.left() + shadow.right(), layout()->sizeHint().height());
}

QRect NodeInspector::panelRect() const { return rect().marginsRemoved(shadowExtent(panelShadows(paletteOf(this)))); }

QStringList NodeInspector::captions() const { return captions_; }

InspectorSlider* NodeInspector::slider(InspectorField field) const {
  const auto found = sliders_.find(field);
  return found == sliders_.end() ? nullptr : found->second;
}

InspectorStepper* NodeInspector::stepper(InspectorField field) const {
  const auto found = steppers_.find(field);
  return found == steppers_.end() ? nullptr : found->second;
}

InspectorAction* NodeInspector::action(Action which) const {
  const auto found = actions_.find(which);
  return found == actions_.end() ? nullptr : found->second;
}

void NodeInspector::refreshScrollBarLook() {
  QScrollBar* bar = scroll_->horizontalScrollBar();
  const bool scrolls = bar->maximum() > bar->minimum();
  if (barLookScrolls_ == scrolls) return;  // a resize changes the range often, the look seldom
  barLookScrolls_ = scrolls;
  const ThemePreset& preset = paletteOf(this).preset;
  // Slim and kept clear of the panel's rounded corners; a track and a handle only while there
  // is something to scroll, as a full-width handle over a row that fits reads as a stray bar.
  const QString track = scrolls ? preset.field.name() : QStringLiteral("transparent");
  const QString handle = scrolls ? preset.borderStrong.name() : QStringLiteral("transparent");
  bar->setStyleSheet(
      QStringLiteral("QScrollBar:horizontal { height: %1px; margin: 0px %2px; border: none; border-radius: 2px;"
                     " background-color: %3; }"
                     "QScrollBar::handle:horizontal { background-color: %4; border-radius: 2px; margin: 0px;"
                     " min-width: 24px; }"
                     "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0px; }"
                     "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }")
          .arg(kScrollBarHeight)
          .arg(static_cast<int>(kRadius))
          .arg(track, handle));
}

void NodeInspector::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintToolbarPanel(painter, *this, kRadius);
}

}  // namespace velmora
