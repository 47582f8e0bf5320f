#include "app/shortcuts/views/shortcuts_page.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <map>
#include <string>
#include <vector>

#include "app/model/settings/app_settings_notifier.h"
#include "app/ui/settings/views/settings_card.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/ui/widgets/elided_label.h"
#include "app/shortcuts/views/scope_tabs.h"
#include "app/shortcuts/views/shortcut_row.h"
#include "app/ui/theme/application_theme.h"
#include "tests/model/shortcuts/native_keys.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using Overrides = TextMap;
using testing::nativeCode;

// The settings box of the profile: keeps the last record written.
class RecordingStorage : public AppSettingsStorage {
 public:
  AppSettings loadAppSettings() override { return stored; }
  void saveAppSettings(const AppSettings& settings) override {
    stored = settings;
    ++saves;
  }
  AppSettings stored;
  int saves = 0;
};

// A key as the platform delivers it: native scan code and all, routed by the window to the
// focused widget.
struct NativeKey {
  int qtKey;
  std::uint32_t evdev;
  std::uint32_t windowsSet1;
  const char* text;
};

const NativeKey kControl{Qt::Key_Control, 29, 0x1D, ""};
const NativeKey kShift{Qt::Key_Shift, 42, 0x2A, ""};
const NativeKey kK{Qt::Key_K, 37, 0x25, "k"};
const NativeKey kEnter{Qt::Key_Return, 28, 0x1C, "\r"};
const NativeKey kEscape{Qt::Key_Escape, 1, 0x01, "\x1b"};
const NativeKey kTab{Qt::Key_Tab, 15, 0x0F, "\t"};

class ShortcutsPageTest : public ::testing::Test {
 protected:
  // The bundled faces and the Dark theme, so that the pictures show the real look.
  static void SetUpTestSuite() { testing::useBundledTheme(); }

  ShortcutsPageTest() {
    container.override(appSettingsStorageProvider, [this](Ref&) { return storage; });
    window.setAutoFillBackground(true);
    paintHost();
    page = new ShortcutsPage(container, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    window.resize(760, 680);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // The settings dialog's box is in the surface colour.
  void paintHost() {
    QPalette background = window.palette();
    background.setColor(QPalette::Window, paletteOf().preset.surface);
    window.setPalette(background);
  }

  void press(const NativeKey& key, Qt::KeyboardModifiers modifiers) {
    QString text = QString::fromLatin1(key.text);
    if (modifiers & Qt::ControlModifier) text.clear();
    const std::uint32_t native = nativeCode(key.evdev, key.windowsSet1);
    QKeyEvent down(QEvent::KeyPress, key.qtKey, modifiers, native, 0, 0, text);
    QCoreApplication::sendEvent(window.windowHandle(), &down);
    QKeyEvent up(QEvent::KeyRelease, key.qtKey, modifiers, native, 0, 0, text);
    QCoreApplication::sendEvent(window.windowHandle(), &up);
  }
  // A synthetic key, without native codes, through the window system's path.
  void type(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
  }

  std::vector<std::string> shownIds() {
    std::vector<std::string> ids;
    for (ShortcutRow* row : page->visibleRows()) ids.push_back(row->definition().id);
    return ids;
  }
  void showScope(ShortcutScope scope) {
    QTest::mouseClick(page->scopeTabs()->tab(scope), Qt::LeftButton);
  }
  ShortcutRow* startCapture(const std::string& id) {
    ShortcutRow* row = page->row(id);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(40, row->height() / 2));
    EXPECT_TRUE(row->isCapturing()) << id;
    return row;
  }
  const Overrides& stored() { return storage->stored.shortcutOverrides(); }
  std::optional<std::string> match(ShortcutScope scope, const NativeKey& key,
                                   Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key.qtKey, modifiers, nativeCode(key.evdev, key.windowsSet1),
                    0, 0, QString());
    return matchShortcut(container, scope, event);
  }

  std::shared_ptr<RecordingStorage> storage = std::make_shared<RecordingStorage>();
  StateContainer container;
  QWidget window;
  ShortcutsPage* page;
};

TEST_F(ShortcutsPageTest, RecordsASwapResetsAndStoresEachStep) {
  EXPECT_FALSE(page->resetAllButton()->isEnabled());
  showScope(ShortcutScope::home);
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"home.addEvent", "home.selectAll", "home.copy",
                                                  "home.paste", "home.duplicate", "home.undo",
                                                  "home.redo"}));

  ShortcutRow* copy = startCapture("home.copy");
  press(kControl, Qt::ControlModifier);  // a modifier alone: still waiting
  EXPECT_TRUE(copy->isCapturing());
  EXPECT_FALSE(copy->pendingBinding());
  press(kK, Qt::ControlModifier);
  ASSERT_TRUE(copy->pendingBinding());
  EXPECT_EQ(copy->conflictText(), QString::fromUtf8("Used by \u201CSearch\u201D \u00B7 enter swaps"));
  EXPECT_EQ(copy->chipTexts(), (QStringList{"Ctrl", "K"}));
  EXPECT_EQ(storage->saves, 0);
  testing::saveScreenshot(window, "shortcuts_page_swap_offer");

  press(kEnter, Qt::NoModifier);
  EXPECT_FALSE(copy->isCapturing());
  EXPECT_EQ(stored(), (Overrides{{"global.search", "ctrl|458758|C|99"},
                                 {"home.copy", "ctrl|458766|K|107"}}));
  EXPECT_EQ(copy->chipTexts(), (QStringList{"Ctrl", "K"}));
  EXPECT_TRUE(page->resetAllButton()->isEnabled());
  // Every matcher follows at once.
  EXPECT_EQ(match(ShortcutScope::home, kK, Qt::ControlModifier), "home.copy");
  EXPECT_EQ(match(ShortcutScope::global, {Qt::Key_C, 46, 0x2E, ""}, Qt::ControlModifier),
            "global.search");

  // Ctrl+C of the search now meets the copy actions of the other screens.
  showScope(ShortcutScope::global);
  EXPECT_TRUE(page->row("global.search")->showsConflictBadge());
  EXPECT_FALSE(page->row("global.sidebarToggle")->showsConflictBadge());
  testing::saveScreenshot(window, "shortcuts_page");

  showScope(ShortcutScope::home);
  // By keys: Tab reaches the row's reset, and Space resets.
  EXPECT_TRUE(copy->resetButton()->focusPolicy() & Qt::TabFocus);
  copy->resetButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(copy->resetButton(), Qt::Key_Space);
  EXPECT_FALSE(copy->isCapturing());
  EXPECT_EQ(stored(), (Overrides{{"global.search", "ctrl|458758|C|99"}}));
  EXPECT_EQ(copy->chipTexts(), (QStringList{"Ctrl", "C"}));

  EXPECT_TRUE(page->resetAllButton()->focusPolicy() & Qt::TabFocus);
  QTest::mouseClick(page->resetAllButton(), Qt::LeftButton);
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(container.read(shortcutBindingsProvider), ShortcutBindings());
  EXPECT_FALSE(page->resetAllButton()->isEnabled());
}

TEST_F(ShortcutsPageTest, CaptureEndsOnEscapeAndTakesKeysTheWindowWouldUse) {
  showScope(ShortcutScope::brainstorm);
  ShortcutRow* fit = startCapture("brainstorm.fit");
  press(kEscape, Qt::NoModifier);
  EXPECT_FALSE(fit->isCapturing());
  EXPECT_EQ(storage->saves, 0);

  // With a modifier, Escape is an ordinary combination; so is Tab, which would move the focus.
  startCapture("brainstorm.fit");
  press(kShift, Qt::ShiftModifier);
  press(kEscape, Qt::ShiftModifier);
  EXPECT_EQ(stored().at("brainstorm.fit"), "shift|458793|Esc|16777216");
  startCapture("brainstorm.resetView");
  press(kTab, Qt::NoModifier);
  EXPECT_EQ(stored().at("brainstorm.resetView"), "|458795|Tab|16777217");
  EXPECT_EQ(fit->chipTexts(), (QStringList{"Shift", "Esc"}));
}

TEST_F(ShortcutsPageTest, SyntheticKeysOfferASwapThatAnotherCombinationReplaces) {
  showScope(ShortcutScope::brainstorm);
  ShortcutRow* tidy = startCapture("brainstorm.tidy");
  type(Qt::Key_Q, Qt::AltModifier);
  ASSERT_TRUE(tidy->pendingBinding());
  EXPECT_EQ(tidy->conflictText(), QString::fromUtf8("Used by \u201CZoom out\u201D \u00B7 enter swaps"));
  EXPECT_EQ(tidy->chipTexts(), (QStringList{"Alt", "Q"}));
  type(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);  // free: applied at once
  EXPECT_FALSE(tidy->isCapturing());
  EXPECT_EQ(stored(), (Overrides{{"brainstorm.tidy", "ctrl+shift|458761|F|102"}}));

  // Recording an action's own default leaves no override behind.
  startCapture("brainstorm.tidy");
  type(Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(tidy->chipTexts(), (QStringList{"Alt", "T"}));
}

TEST_F(ShortcutsPageTest, AClickElsewhereOrOnAnotherRowEndsTheCapture) {
  showScope(ShortcutScope::tasks);
  ShortcutRow* copy = startCapture("tasks.copy");
  ShortcutRow* paste = startCapture("tasks.paste");
  EXPECT_FALSE(copy->isCapturing());
  QTest::mouseClick(page->searchField(), Qt::LeftButton);
  EXPECT_FALSE(paste->isCapturing());
  startCapture("tasks.paste");
  QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() - 5, page->height() - 5));
  EXPECT_FALSE(paste->isCapturing());
  EXPECT_EQ(storage->saves, 0);
}

// Counts the showing and hiding of a row's children: a hover that re-arranged them would make
// the toolkit send the row another enter event for the child shown under the pointer.
class ShowHideCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) ++count;
    return false;
  }
};

TEST_F(ShortcutsPageTest, HoverOverEveryRowOnlyRepaintsAndAClickStillRecords) {
  for (ShortcutScope scope : kShortcutScopes) {
    showScope(scope);
    for (ShortcutRow* row : page->visibleRows()) {
      for (QWidget* w = row; w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(row);
      }
      ShowHideCounter counter;
      for (QWidget* child : row->findChildren<QWidget*>()) child->installEventFilter(&counter);
      // The pointer as the window system moves it, over the row's label and then its chips.
      for (const QPoint local : {QPoint(40, row->height() / 2), QPoint(row->width() - 30, row->height() / 2)}) {
        const QPoint inWindow = row->mapTo(&window, local);
        QCursor::setPos(window.mapToGlobal(inWindow));
        QTest::mouseMove(window.windowHandle(), inWindow);
      }
      EXPECT_TRUE(row->underMouse()) << row->definition().id;
      EXPECT_EQ(counter.count, 0) << row->definition().id;
      QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, row->mapTo(&window, QPoint(40, row->height() / 2)));
      EXPECT_TRUE(row->isCapturing()) << row->definition().id;
      press(kEscape, {});
      EXPECT_FALSE(row->isCapturing()) << row->definition().id;
    }
  }
  EXPECT_EQ(storage->saves, 0);
}

// The settings dialog paints its box itself; the list's rounded corners must show that box.
class PaintedBox : public QWidget {
 public:
  static inline const QColor kColour{0x20, 0x90, 0x60};

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kColour); }
};

TEST_F(ShortcutsPageTest, TheRoundedListShowsWhatLiesBehindItInItsCorners) {
  auto* box = new PaintedBox;
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  window.layout()->removeWidget(page);
  boxLayout->addWidget(page);
  window.layout()->addWidget(box);
  QApplication::processEvents();
  const QList<SettingsCard*> cards = page->findChildren<SettingsCard*>();
  ASSERT_FALSE(cards.isEmpty());
  const QImage image = window.grab().toImage();
  for (SettingsCard* card : cards) {
    if (!card->isVisible()) continue;
    const QRect area(card->mapTo(&window, QPoint()), card->size());
    for (const QPoint corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
      EXPECT_EQ(image.pixelColor(corner), PaintedBox::kColour) << corner.x() << "," << corner.y();
    }
    // Between the corners the border runs along the edge.
    EXPECT_EQ(image.pixelColor(area.center().x(), area.top()), paletteOf(card).preset.border);
  }
}

TEST_F(ShortcutsPageTest, SearchListsMatchingLabelsOfEveryScope) {
  QTest::mouseClick(page->searchField(), Qt::LeftButton);
  QTest::keyClicks(page->searchField(), " Zoom ");
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"brainstorm.zoomOut", "brainstorm.zoomIn",
                                                  "brainstorm.zoomReset"}));
  for (ShortcutScope scope : kShortcutScopes) {
    EXPECT_FALSE(page->scopeTabs()->tab(scope)->isSelected());
  }
  ElidedLabel* scopeName = nullptr;
  for (ElidedLabel* label : page->row("brainstorm.zoomIn")->findChildren<ElidedLabel*>()) {
    if (label->text() == "Brainstorm") scopeName = label;
  }
  ASSERT_NE(scopeName, nullptr);
  EXPECT_TRUE(scopeName->isVisible());
  testing::saveScreenshot(window, "shortcuts_page_search");

  showScope(ShortcutScope::home);
  EXPECT_TRUE(page->searchField()->text().isEmpty());
  EXPECT_TRUE(page->scopeTabs()->tab(ShortcutScope::home)->isSelected());
  EXPECT_EQ(shownIds().size(), 7u);
  EXPECT_FALSE(scopeName->isVisible());

  // Key names are not searched.
  QTest::keyClicks(page->searchField(), "Ctrl");
  EXPECT_TRUE(shownIds().empty());
  EXPECT_TRUE(page->emptyText()->isVisible());
  EXPECT_EQ(page->emptyText()->text(), QString::fromUtf8("No shortcut matches \u201CCtrl\u201D."));
}

TEST_F(ShortcutsPageTest, FollowsAThemeChange) {
  testing::useBundledTheme("hell");
  paintHost();
  const ThemePreset& light = paletteOf(page).preset;
  EXPECT_TRUE(page->searchField()->styleSheet().contains(light.field.name()));
  EXPECT_TRUE(page->emptyText()->styleSheet().contains(light.textMuted.name()));
  startCapture("global.search");
  testing::saveScreenshot(window, "shortcuts_page_light");
  testing::useBundledTheme("dunkel");
  EXPECT_TRUE(page->searchField()->styleSheet().contains(paletteOf(page).preset.field.name()));
}

}  // namespace
}  // namespace velmora
