/*
 * Builds the shortcut page once and afterwards only refills it. The constructor creates one hidden
 * row per registry entry, and rebuild() picks the rows to show from the search text or, when that
 * is empty, from the selected scope. Typing, a tab click, changed bindings and a theme change all
 * end in rebuild(), which reads bindings, overrides and conflicts afresh instead of keeping
 * copies. rowsBox_ owns the rows while rows_ only finds them by id; the dividers between them are
 * made anew on each refill.
 */
#include "app/shortcuts/views/shortcuts_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "app/model/settings/app_settings_notifier.h"
#include "app/ui/settings/views/settings_card.h"
#include "app/ui/settings/views/settings_divider.h"
#include "app/ui/settings/views/settings_page.h"
#include "app/platform/log_file.h"
#include "app/platform/stack_trace.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/model/shortcuts/shortcut_conflicts.h"
#include "app/shortcuts/views/scope_tabs.h"
#include "app/shortcuts/views/shortcut_row.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/plain_text_input.h"

namespace velmora {
namespace {

// name() yields #rrggbb without alpha, so a translucent colour comes out opaque.
QString colorRule(const QColor& color) { return QStringLiteral("color: %1;").arg(color.name()); }

// Style sheets re-polish their widget even when unchanged, and rebuilds are frequent.
void restyle(QWidget* widget, const QString& sheet) {
  if (widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}

// The label ignores the mouse, so a click on the glyph reaches the button or text field beneath
// it.
QLabel* glyph(const icons::Icon& icon, double pixels, QWidget* parent = nullptr) {
  auto* label = new QLabel(iconText(icon), parent);
  label->setFont(iconFont(pixels));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// Lays a flowing row of fixed-size items: the search field, then the tabs, 12 px apart and
// wrapping to a second line when the page is narrow.
class WrapRow : public QWidget {
 public:
  // Making the items children hands their ownership to this row; items_ keeps plain pointers.
  WrapRow(QWidget* first, QWidget* second) : items_{first, second} {
    for (QWidget* item : items_) item->setParent(this);
  }
  // The preferred size is a single line: items of 240 and 300 px give 240 + 12 + 300 = 552 px, as
  // high as the taller one.
  QSize sizeHint() const override {
    int width = 0, height = 0;
    for (QWidget* item : items_) {
      width += sizeOf(item).width() + (width > 0 ? kGap : 0);
      height = std::max(height, sizeOf(item).height());
    }
    return {width, height};
  }
  bool hasHeightForWidth() const override { return true; }
  // Measures with the same routine that resizeEvent() applies, so the reported height matches the
  // lines laid out later.
  int heightForWidth(int width) const override { return place(width, false); }

 protected:
  void resizeEvent(QResizeEvent*) override { place(width(), true); }

 private:
  static constexpr int kGap = 12;
  static QSize sizeOf(const QWidget* item) {
    // The maximum is applied last and wins. The search field has 240 x 36 as both minimum and
    // maximum, so its hint has no effect.
    return item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
  }
  // Returns the height needed at this width and moves the items only when apply is set. Items of
  // 240 and 300 px share a line from 552 px on; at 551 the second goes to x 0 and, below a first
  // line of 36 px, to y 48.
  int place(int width, bool apply) const {
    int x = 0, y = 0, lineHeight = 0;
    for (QWidget* item : items_) {
      const QSize size = sizeOf(item);
      // x > 0 keeps the first item of a line in place: one wider than the row overhangs instead of
      // leaving an empty line above it.
      if (x > 0 && x + size.width() > width) {
        x = 0;
        y += lineHeight + kGap;
        lineHeight = 0;
      }
      if (apply) item->setGeometry(x, y, size.width(), size.height());
      x += size.width() + kGap;
      lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight;
  }
  std::vector<QWidget*> items_;
};

}  // namespace

ShortcutsPage::ShortcutsPage(StateContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  // A click on the page itself takes the focus, which ends a capture in progress.
  setFocusPolicy(Qt::ClickFocus);

  resetAll_ = new QPushButton;
  resetAll_->setCursor(Qt::PointingHandCursor);
  // Tab reaches it; a click leaves the focus alone, so it never ends a capture under way.
  resetAll_->setFocusPolicy(Qt::TabFocus);
  // The visible text belongs to a child label, so the button itself needs a name for screen
  // readers.
  resetAll_->setAccessibleName(QStringLiteral("Reset all"));
  resetAll_->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
  auto* resetLayout = new QHBoxLayout(resetAll_);
  resetLayout->setContentsMargins(8, 6, 8, 6);
  resetLayout->setSpacing(6);
  resetLayout->addWidget(glyph(icons::reset, 14));
  auto* resetText = new QLabel(QStringLiteral("Reset all"));
  resetText->setFont(themeFont(FontFace::body, 400, 12));
  resetText->setAttribute(Qt::WA_TransparentForMouseEvents);
  resetLayout->addWidget(resetText);
  // The button's own size hint does not count the child layout; without this minimum it could be
  // smaller than its icon and text.
  resetAll_->setMinimumSize(resetLayout->sizeHint());
  connect(resetAll_, &QPushButton::clicked, this, [this] {
    // Exceptions are caught here because Qt does not support throwing out of a slot through its
    // signal delivery.
    try {
      container_.notifier(appSettingsProvider).resetAllShortcuts();
    } catch (const std::exception& error) {
      logError("UI-Fehler", error, currentStackTrace());
    }
  });

  search_ = new QLineEdit;
  keepTextFieldPlain(search_);
  search_->setFixedSize(240, 36);
  search_->setFont(themeFont(FontFace::body, 400, 12.5));
  search_->setPlaceholderText(QStringLiteral("Find a shortcut"));
  // The padding already gives 12 px; the glyph and its gap come on top.
  search_->setTextMargins(14 + 8, 0, 0, 0);
  searchGlyph_ = glyph(icons::search, 14, search_);
  searchGlyph_->setGeometry(12, 0, 16, 36);
  connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });

  tabs_ = new ScopeTabs([this](ShortcutScope scope) { selectScope(scope); });
  auto* controls = new WrapRow(search_, tabs_);

  rowsBox_ = new QWidget;
  auto* rowsLayout = new QVBoxLayout(rowsBox_);
  rowsLayout->setContentsMargins(0, 0, 0, 0);
  rowsLayout->setSpacing(0);
  // Each row keeps a reference to its definition, so the registry entries have to outlive the
  // rows. Ids must be unique, since emplace keeps only the first row of an id.
  for (const ShortcutDefinition& definition : shortcutRegistry()) {
    auto* row = new ShortcutRow(container_, definition, rowsBox_);
    row->hide();
    rows_.emplace(definition.id, row);
  }
  card_ = new SettingsCard(rowsBox_, QMargins(0, 0, 0, 0));
  empty_ = new QLabel;
  empty_->setFont(themeFont(FontFace::body, 400, 12));
  // The message quotes what the user typed; plain format shows markup in it as ordinary
  // characters.
  empty_->setTextFormat(Qt::PlainText);
  auto* results = new QWidget;
  auto* resultsLayout = new QVBoxLayout(results);
  resultsLayout->setContentsMargins(0, 0, 0, 0);
  resultsLayout->addWidget(card_);
  resultsLayout->addWidget(empty_);

  frame_ = new SettingsPage(QStringLiteral("Shortcuts"),
                            QStringLiteral("Click a shortcut, then press the new keys."),
                            {resetAll_}, {controls, results});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  // Subscribed once the widgets exist, because rebuild() uses them.
  bindingsSubscription_ = container_.listen(shortcutBindingsProvider, [this](const auto&) {
    rebuild();
  });
  // rebuild() writes the colours into style sheets and a palette, so a new theme needs another run
  // to show.
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, [this] { rebuild(); });
  rebuild();
}

ShortcutsPage::~ShortcutsPage() = default;

// Finds hidden rows too; an unknown id gives null.
ShortcutRow* ShortcutsPage::row(const std::string& id) const {
  const auto found = rows_.find(id);
  return found == rows_.end() ? nullptr : found->second;
}

// Reads the layout rather than isVisible(), which is false for a row as long as the page itself is
// not on screen. The cast skips the dividers.
QList<ShortcutRow*> ShortcutsPage::visibleRows() const {
  QList<ShortcutRow*> shown;
  auto* layout = rowsBox_->layout();
  for (int i = 0; i < layout->count(); ++i) {
    if (auto* row = qobject_cast<ShortcutRow*>(layout->itemAt(i)->widget())) shown << row;
  }
  return shown;
}

void ShortcutsPage::selectScope(ShortcutScope scope) {
  // Set before clear(): emptying a filled search field emits textChanged and runs rebuild() at
  // once, which must see the new scope. An already empty field emits nothing, hence the explicit
  // rebuild() at the end.
  selectedScope_ = scope;
  search_->clear();
  rebuild();
}

void ShortcutsPage::rebuild() {
  const ThemePreset& palette = paletteOf(this).preset;
  const ShortcutBindings& bindings = container_.read(shortcutBindingsProvider);
  const TextMap& overrides = container_.read(appSettingsProvider).shortcutOverrides();
  const std::set<std::string> conflicts = shortcutsWithConflicts(bindings);
  // Spaces alone count as no search. The typed case is kept for the message about no matches; the
  // lower-case form does the matching.
  const QString typed = search_->text().trimmed();
  const QString query = typed.toLower();
  const bool searching = !query.isEmpty();

  resetAll_->setEnabled(!overrides.empty());
  const QColor resetColor = overrides.empty() ? palette.textMuted : palette.textSecondary;
  for (QLabel* label : resetAll_->findChildren<QLabel*>()) restyle(label, colorRule(resetColor));
  QPalette fieldPalette = search_->palette();
  fieldPalette.setColor(QPalette::PlaceholderText, palette.textMuted);
  search_->setPalette(fieldPalette);
  restyle(search_, QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                  " border-radius: 8px; padding: 0 12px; }"
                                  "QLineEdit:focus { border: 1.5px solid %4; }")
                       .arg(palette.field.name(), palette.text.name(), palette.border.name(),
                            resolveAccentColor(paletteOf(this)).name()));
  restyle(searchGlyph_, colorRule(palette.textMuted));
  restyle(empty_, colorRule(palette.textMuted));
  tabs_->setState(selectedScope_, searching);

  auto* layout = static_cast<QVBoxLayout*>(rowsBox_->layout());
  // takeAt() hands over the layout item but leaves its widget a child of rowsBox_. Rows are hidden
  // for reuse, while dividers must be deleted or they would pile up with each refill.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (auto* row = qobject_cast<ShortcutRow*>(item->widget())) {
      row->hide();
    } else {
      delete item->widget();
    }
    delete item;
  }
  for (const ShortcutDefinition& definition : shortcutRegistry()) {
    const QString label = QString::fromStdString(definition.label).toLower();
    // A search ignores the selected scope: typing ZOOM would find a label "Zoom in" under any tab.
    const bool listed = searching ? label.contains(query) : definition.scope == selectedScope_;
    if (!listed) continue;
    // A divider precedes each row but the first, so three rows give five layout items.
    if (layout->count() > 0) layout->addWidget(new SettingsDivider);
    // at() finds a row here because the constructor made one for each entry of the same registry.
    ShortcutRow* row = rows_.at(definition.id);
    // The scope is shown only during a search, when hits can come from several scopes.
    row->setFields(bindings.of(definition), overrides.count(definition.id) > 0,
                   conflicts.count(definition.id) > 0, searching);
    layout->addWidget(row);
    row->show();
  }

  const bool any = layout->count() > 0;
  card_->setVisible(any);
  empty_->setVisible(!any);
  if (!any) {
    empty_->setText(searching ? QStringLiteral("No shortcut matches \u201C") + typed +
                                    QStringLiteral("\u201D.")
                              : QStringLiteral("No shortcuts in this section yet."));
  }
}

}  // namespace velmora
