/*
 * Shows one shortcut with its keys and lets the user record new ones in place. A click starts a
 * capture, after which event() and keyPressEvent() feed key presses to captureKey(). A free
 * combination is saved at once; a taken one is held as pending until Enter swaps it or Escape
 * cancels. The state lives in capturing_, pendingBinding_ and pendingConflicts_, and rebuild()
 * must follow each change to them, since it alone arranges the child widgets. Saved bindings go to
 * the settings notifier, and setFields() brings the values to show.
 */
#include "app/shortcuts/views/shortcut_row.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <exception>

#include "app/model/settings/app_settings_notifier.h"
#include "app/core/state_container.h"
#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/model/shortcuts/qt_key_events.h"
#include "app/model/shortcuts/shortcut_conflicts.h"
#include "app/model/shortcuts/shortcut_matcher.h"
#include "app/shortcuts/views/amber.h"
#include "app/shortcuts/views/color_transition.h"
#include "app/shortcuts/views/conflict_badge.h"
#include "app/ui/widgets/elided_label.h"
#include "app/shortcuts/views/key_chip.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/layout_emptying.h"

namespace velmora {
namespace {

QString toQString(std::string_view text) {
  // The size is passed along because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

ElidedLabel* fixedLabel(const QString& text, double pixels, QColor ThemePreset::*slot) {
  auto* label = new ElidedLabel(themeFont(FontFace::body, 400, pixels), slotColor(slot), true);
  label->setText(text);
  return label;
}

// The pill that says the row is listening: a dot and "Press keys…" in the accent colour.
class CapturePill : public QWidget {
 public:
  CapturePill() {
    setFont(themeFont(FontFace::body, 400, 11.5));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const double text = QFontMetricsF(font()).horizontalAdvance(label());
    // Margin 9, dot 6, gap 7, the text and margin 9: a text 66.4 wide gives 97.4, rounded up to
    // 98.
    return {static_cast<int>(std::ceil(9 + 6 + 7 + text + 9)), 26};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QColor accent = resolveAccentColor(paletteOf(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QRectF(9, (height() - 6) / 2.0, 6, 6));
    painter.setPen(accent);
    // The text starts at 22, which is the margin, the dot and the gap that sizeHint() counts;
    // change them together.
    painter.drawText(QRectF(22, 0, width() - 22, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     label());
  }

 private:
  static QString label() { return QStringLiteral("Press keys\u2026"); }
};

bool isEnter(const ShortcutKeyEvent& event) {
  // Qt has separate codes for the main Return key and the keypad's Enter.
  return event.logicalKey == Qt::Key_Return || event.logicalKey == Qt::Key_Enter;
}

}  // namespace

ShortcutRow::ShortcutRow(StateContainer& container, const ShortcutDefinition& definition,
                         QWidget* parent)
    : QWidget(parent),
      container_(container),
      definition_(definition),
      binding_(definition.defaultBinding),
      background_(std::make_unique<ColorTransition>([this] { update(); })) {
  setObjectName("shortcutRow");
  setAccessibleName(toQString(definition.label));
  // Tab passes the row by; a capture takes the focus in code.
  setFocusPolicy(Qt::ClickFocus);
  setMinimumHeight(44);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);

  label_ = new ElidedLabel(themeFont(FontFace::body, 400, 12.5), slotColor(&ThemePreset::text));
  label_->setText(toQString(definition.label));
  scope_ = fixedLabel(toQString(scopeLabel(definition.scope)), 11, &ThemePreset::textMuted);
  badge_ = new ConflictBadge;
  resetButton_ = new QPushButton(iconText(icons::reset));
  resetButton_->setToolTip(QStringLiteral("Reset to default"));
  resetButton_->setFont(iconFont(13));
  resetButton_->setCursor(Qt::PointingHandCursor);
  // Tab reaches it; a click leaves the focus alone, so it never ends a capture under way.
  resetButton_->setFocusPolicy(Qt::TabFocus);
  connect(resetButton_, &QPushButton::clicked, this, [this] {
    // Exceptions must not pass from a slot into Qt's event loop, so a failed reset is logged here.
    try {
      container_.notifier(appSettingsProvider).resetShortcut(definition_.id);
    } catch (const std::exception& error) {
      logError("UI-Fehler", error, currentStackTrace());
    }
  });
  chips_ = new QWidget;
  pill_ = new CapturePill;
  conflict_ = new ElidedLabel(themeFont(FontFace::body, 400, 11), fixedColor(kAmber));
  pendingChips_ = new QWidget;
  escHint_ = fixedLabel(QStringLiteral("esc cancel"), 11, &ThemePreset::textMuted);
  for (QWidget* box : {chips_, pendingChips_}) {
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(4);
  }

  // Every part belongs to the row from the start; rebuild() only shows the ones in use.
  for (QWidget* widget : parts()) {
    widget->setParent(this);
    widget->hide();
  }

  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(16, 8, 16, 8);
  layout_->setSpacing(0);
  rebuild();
}

std::array<QWidget*, 9> ShortcutRow::parts() const {
  // A new part of the row must be listed here too, or rebuild() will neither show it when wanted
  // nor hide it when not.
  return {label_, scope_, badge_, resetButton_, chips_, pill_, conflict_, pendingChips_, escHint_};
}

ShortcutRow::~ShortcutRow() = default;

void ShortcutRow::setFields(const ShortcutBinding& binding, bool isOverridden, bool hasConflict,
                            bool showScope) {
  // A capture under way goes on: neither capturing_ nor the pending binding is touched, and
  // rebuild() arranges the row for it again.
  binding_ = binding;
  isOverridden_ = isOverridden;
  hasConflict_ = hasConflict;
  showScope_ = showScope;
  rebuild();
}

// Only the background follows the pointer: showing a child under the pointer makes the toolkit
// send this row another enter event, so a hover that re-arranged the children would never end.
void ShortcutRow::followHover() {
  const ThemePreset& palette = paletteOf(this).preset;
  QColor background = Qt::transparent;
  // A capture outranks the pointer, so the tint stays when the mouse leaves.
  if (capturing_) {
    background = resolveAccentColor(paletteOf(this));
    background.setAlphaF(0.12);
  } else if (hovered_) {
    background = palette.raisedStrong;
  }
  background_->setTarget(background);
}

void ShortcutRow::rebuild() {
  const ThemePreset& palette = paletteOf(this).preset;
  const QString resetStyle =
      QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                     " border-radius: 5px; padding: 4px; }"
                     "QPushButton:hover { background: %2; }")
          .arg(palette.textMuted.name(), palette.raised.name());
  // Setting a style sheet makes Qt style the widget anew even when the text is the same, so it is
  // compared first.
  if (resetButton_->styleSheet() != resetStyle) resetButton_->setStyleSheet(resetStyle);
  followHover();
  setCursor(capturing_ ? Qt::ArrowCursor : Qt::PointingHandCursor);

  // The widgets stay alive (and visible) for the next arrangement, so a widget that stays in the
  // row is never hidden and shown again.
  emptyLayout(*layout_, LeavingWidgets::kept);
  std::vector<QWidget*> shown;
  const auto add = [this, &shown](QWidget* widget, int stretch = 0) {
    layout_->addWidget(widget, stretch, Qt::AlignVCenter);
    shown.push_back(widget);
  };
  // The label's stretch takes the free width and pushes the rest to the right edge. A conflict
  // text has the same stretch and shares that width.
  add(label_, 1);
  if (showScope_) {
    layout_->addSpacing(10);
    add(scope_);
  }
  if (hasConflict_ && !capturing_) {
    layout_->addSpacing(10);
    add(badge_);
  }
  if (!capturing_) {
    if (isOverridden_) {
      add(resetButton_);
      layout_->addSpacing(8);
    }
    // Amber for a conflict wins over the accent for a changed binding. With neither, the chip uses
    // the theme's border and text colours.
    const std::optional<QColor> chipColor =
        hasConflict_ ? std::optional(kAmber)
                     : isOverridden_ ? std::optional(resolveAccentColor(paletteOf(this))) : std::nullopt;
    fillChips(chips_, binding_, chipColor);
    add(chips_);
  } else if (pendingBinding_) {
    layout_->addSpacing(10);
    conflict_->setText(conflictText());
    add(conflict_, 1);
    layout_->addSpacing(10);
    fillChips(pendingChips_, *pendingBinding_, kAmber);
    add(pendingChips_);
    layout_->addSpacing(10);
    add(escHint_);
  } else {
    add(pill_);
    layout_->addSpacing(10);
    add(escHint_);
  }
  for (QWidget* widget : parts()) {
    // Compares with isHidden() because isVisible() is also false while the row itself is not on
    // screen. The two are equal just when the part is in the wrong state: hidden but wanted, or
    // shown but not wanted.
    const bool wanted = std::find(shown.begin(), shown.end(), widget) != shown.end();
    if (widget->isHidden() == wanted) widget->setVisible(wanted);
  }
}

void ShortcutRow::fillChips(QWidget* box, const ShortcutBinding& binding,
                            std::optional<QColor> color) {
  // The cast holds because the constructor gives both chip boxes a QHBoxLayout.
  auto* boxLayout = static_cast<QHBoxLayout*>(box->layout());
  emptyLayout(*boxLayout, LeavingWidgets::deleted);
  for (const std::string& part : bindingParts(binding)) {
    boxLayout->addWidget(new KeyChip(toQString(part), color));
  }
}

QStringList ShortcutRow::chipTexts() const {
  QStringList texts;
  // While a capture waits for its first combination, this still gives the saved binding's chips,
  // although their box is hidden then.
  const QWidget* box = capturing_ && pendingBinding_ ? pendingChips_ : chips_;
  for (const KeyChip* chip : box->findChildren<KeyChip*>(Qt::FindDirectChildrenOnly)) {
    texts << chip->text();
  }
  return texts;
}

// With conflicts labelled Cut and Copy the text reads: Used by “Cut”, “Copy” · enter swaps.
QString ShortcutRow::conflictText() const {
  QStringList names;
  for (const ShortcutDefinition* other : pendingConflicts_) {
    names << QStringLiteral("\u201C") + toQString(other->label) + QStringLiteral("\u201D");
  }
  return QStringLiteral("Used by ") + names.join(QStringLiteral(", ")) +
         QStringLiteral(" \u00B7 enter swaps");
}

// False while the row itself is not on screen, even if the badge is part of its arrangement.
bool ShortcutRow::showsConflictBadge() const { return badge_->isVisible(); }

void ShortcutRow::startKeyCapture() {
  // Set before the focus is taken, so that the row is already in capture when the first key
  // arrives. A repeated call drops a pending combination and waits anew.
  capturing_ = true;
  pendingBinding_.reset();
  pendingConflicts_.clear();
  rebuild();
  setFocus(Qt::OtherFocusReason);
}

void ShortcutRow::endKeyCapture() {
  // Cleared before the focus is given up: clearFocus() leads to focusOutEvent(), which would
  // otherwise end the capture a second time.
  capturing_ = false;
  pendingBinding_.reset();
  pendingConflicts_.clear();
  rebuild();
  if (hasFocus()) clearFocus();
}

// Returns true when the key belongs to the capture, even if nothing came of it, so the caller does
// not pass it on. The order of the checks matters: plain Escape and a confirming Enter are taken
// out before the key is read as a new combination.
bool ShortcutRow::captureKey(const ShortcutKeyEvent& event) {
  if (!capturing_) return false;
  if (event.kind != KeyEventKind::down) return true;
  // Only the bare keys cancel or confirm; Escape with a modifier goes on to be read as a
  // combination.
  const bool noModifier = event.modifiers.none();
  if (noModifier && event.logicalKey == Qt::Key_Escape) {
    endKeyCapture();
    return true;
  }
  // Without a pending combination Enter is not special and goes on like other keys.
  if (pendingBinding_ && noModifier && isEnter(event)) {
    applyBindingWithSwap(*pendingBinding_, pendingConflicts_);
    return true;
  }
  const std::optional<ShortcutBinding> binding = bindingFromEvent(event);
  // A key that yields no binding is swallowed, and the capture goes on waiting.
  if (!binding) return true;
  std::vector<const ShortcutDefinition*> conflicts =
      conflictingShortcuts(definition_, *binding, container_.read(shortcutBindingsProvider));
  if (!conflicts.empty()) {
    // Nothing is saved yet. Another combination typed now replaces this one if it is taken too, or
    // is saved at once if it is free.
    pendingBinding_ = binding;
    pendingConflicts_ = std::move(conflicts);
    rebuild();
    return true;
  }
  applyBindingWithSwap(*binding, {});
  return true;
}

void ShortcutRow::applyBindingWithSwap(const ShortcutBinding& binding,
                                       const std::vector<const ShortcutDefinition*>& conflicts) {
  // Copies: each write rebuilds the page, which replaces this row's pending state.
  const ShortcutBinding chosen = binding;
  const std::vector<const ShortcutDefinition*> swapped = conflicts;
  // Read before the first write, since afterwards it would give the new binding. If this row has
  // Ctrl+K and takes Ctrl+B from another shortcut, the row gets Ctrl+B and the other gets Ctrl+K.
  const ShortcutBinding old = container_.read(shortcutBindingsProvider).of(definition_);
  container_.notifier(appSettingsProvider).setShortcut(definition_.id, chosen);
  for (const ShortcutDefinition* other : swapped) {
    container_.notifier(appSettingsProvider).setShortcut(other->id, old);
  }
  // Not reached when a write throws; keyPressEvent() catches that, and the row keeps listening.
  endKeyCapture();
}

bool ShortcutRow::event(QEvent* event) {
  // Outside a capture events take Qt's usual way, so Tab moves the focus and the window's
  // shortcuts work.
  if (capturing_) {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // Every combination belongs to the capture, not to the window's shortcuts.
        event->accept();
        // Once the override is accepted, Qt sends the combination as an ordinary key press, which
        // the next case picks up.
        return true;
      case QEvent::KeyPress:
        // Tab would move the focus before keyPressEvent sees it.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
      default:
        break;
    }
  }
  return QWidget::event(event);
}

void ShortcutRow::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  try {
    handled = captureKey(shortcutKeyEventOf(*event));
  } catch (const std::exception& error) {
    // A failed save leaves the settings as they were; the capture stays open.
    logError("UI-Fehler", error, currentStackTrace());
    handled = true;
  }
  if (handled) {
    event->accept();
  } else {
    // The base class leaves the key unaccepted, so a parent widget can still use it.
    QWidget::keyPressEvent(event);
  }
}

void ShortcutRow::keyReleaseEvent(QKeyEvent* event) {
  // Releases are swallowed without asking captureKey(), as a press alone decides the combination.
  // The release of the key that ended a capture arrives after it and goes to the base class.
  if (capturing_) {
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void ShortcutRow::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Switching windows or opening a popup keeps the focus in this window; anything else ends
  // the capture.
  const bool staysHere = event->reason() == Qt::ActiveWindowFocusReason ||
                         event->reason() == Qt::PopupFocusReason;
  // Losing the focus drops a pending combination without saving it.
  if (capturing_ && !staysHere) endKeyCapture();
}

void ShortcutRow::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // During a capture a click on the row changes nothing. Outside one, letting go beyond the row's
  // edge does not start a capture.
  if (!capturing_ && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    startKeyCapture();
  }
}

void ShortcutRow::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // Kept up to date during a capture as well, although it does not show then, so that the right
  // background returns when the capture ends.
  hovered_ = true;
  followHover();
}

void ShortcutRow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  followHover();
}

void ShortcutRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Painted beneath the child widgets, with the colour the fade has reached by now; each step of
  // the fade asks for another paint.
  painter.fillRect(rect(), background_->current());
}

}  // namespace velmora
