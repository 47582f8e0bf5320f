/*
 * Checks when the settings holder writes, what it publishes and in which order, with an in-memory
 * recorder as the storage. The fixture installs that recorder in its container, so a change runs
 * from the holder into the recorder and on to the listeners. Tests then compare three traces: the
 * published record, the stored record with its list of saves, and a counter of notifications.
 * Counting starts only when a test asks for it, so changes made before that stay out of the total.
 * The last test runs without the recorder.
 */
#include "app/model/settings/app_settings_notifier.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/state_container.h"
#include "app/model/shortcuts/shortcut_registry.h"

namespace velmora {
namespace {

using Overrides = TextMap;

// Keeps what was written; can be told to fail the next write.
class RecordingStorage : public AppSettingsStorage {
 public:
  AppSettings loadAppSettings() override { return stored; }
  void saveAppSettings(const AppSettings& settings) override {
    // Throws before stored or saves is touched, so a failed save leaves both as they were. The
    // flag clears itself first, so just one write fails.
    if (failNext) {
      failNext = false;
      throw std::runtime_error("disk full");
    }
    saves.push_back(settings);
    stored = settings;
  }
  AppSettings stored;
  std::vector<AppSettings> saves;
  bool failNext = false;
};

class AppSettingsNotifierTest : public ::testing::Test {
 protected:
  AppSettingsNotifierTest() {
    container.override(appSettingsStorageProvider, [this](Ref&) { return storage; });
  }
  AppSettingsNotifier& holder() { return container.notifier(appSettingsProvider); }
  const Overrides& overrides() { return container.read(appSettingsProvider).shortcutOverrides(); }
  // Counts the published records from now on.
  void countChanges() {
    subscription = container.listen(appSettingsProvider, [this](const AppSettings&) { ++changes; });
  }
  // Dereferences without a check: pass only text that decodeBinding accepts.
  static ShortcutBinding binding(const char* text) { return *decodeBinding(text); }

  std::shared_ptr<RecordingStorage> storage = std::make_shared<RecordingStorage>();
  StateContainer container;
  // Declared after the container, so it is destroyed before it.
  Subscription subscription;
  int changes = 0;
};

TEST_F(AppSettingsNotifierTest, SetShortcutStoresOverridesThatDifferFromTheDefault) {
  countChanges();
  holder().setShortcut("global.search", binding("ctrl+shift|458767|L|108"));
  holder().setShortcut("global.unknown", binding("ctrl|458757|B|98"));
  const Overrides expected = {{"global.search", "ctrl+shift|458767|L|108"},
                              {"global.unknown", "ctrl|458757|B|98"}};
  EXPECT_EQ(overrides(), expected);
  EXPECT_EQ(storage->stored.shortcutOverrides(), expected);
  EXPECT_EQ(changes, 2);

  // Back to the default, even through another label and physical key: the override goes.
  holder().setShortcut("global.search", binding("ctrl|458760|k|107"));
  EXPECT_EQ(overrides(), (Overrides{{"global.unknown", "ctrl|458757|B|98"}}));
  // Two sets and one return to the default: removing an override is a write as well.
  EXPECT_EQ(storage->saves.size(), 3u);

  // The map keeps the order of setting, and the box writes it so: a new override goes last, a
  // changed one keeps its place.
  holder().setShortcut("global.search", binding("ctrl+shift|458767|L|108"));
  holder().setShortcut("global.unknown", binding("ctrl|458758|C|99"));
  using Entries = std::vector<std::pair<std::string, std::string>>;
  const Overrides& stored = storage->stored.shortcutOverrides();
  // A vector compares by position. Sorting by key would put global.search first, so this order can
  // only come from the order of setting.
  EXPECT_EQ(Entries(stored.begin(), stored.end()),
            (Entries{{"global.unknown", "ctrl|458758|C|99"},
                     {"global.search", "ctrl+shift|458767|L|108"}}));
}

TEST_F(AppSettingsNotifierTest, ResetsWriteOnlyWhenTheyMust) {
  // Seeded directly, so saves stays empty. The text "broken" is no valid binding, yet resetting
  // its action below must still remove it.
  storage->stored = AppSettings({.accentColor = 0xFF10B981,
                                 .shortcutOverrides = {{"home.undo", "ctrl|458776|U|117"},
                                                       {"tasks.copy", "broken"}}});
  countChanges();

  holder().resetShortcut("home.copy");  // no override: nothing written, nobody told
  EXPECT_TRUE(storage->saves.empty());
  EXPECT_EQ(changes, 0);

  holder().resetShortcut("tasks.copy");
  EXPECT_EQ(overrides(), (Overrides{{"home.undo", "ctrl|458776|U|117"}}));
  EXPECT_EQ(container.read(appSettingsProvider).accentColor(), 0xFF10B981);

  holder().resetAllShortcuts();
  holder().resetAllShortcuts();  // already empty: still written and published
  EXPECT_TRUE(overrides().empty());
  // One save from resetShortcut and two from resetAllShortcuts.
  EXPECT_EQ(storage->saves.size(), 3u);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(storage->stored.accentColor(), 0xFF10B981);
}

TEST_F(AppSettingsNotifierTest, AFailedWriteKeepsThePreviousRecord) {
  holder().setShortcut("home.undo", binding("ctrl|458776|U|117"));
  countChanges();
  storage->failNext = true;
  EXPECT_THROW(holder().setShortcut("home.redo", binding("ctrl|458776|Y|121")), std::runtime_error);
  // The holder writes first and publishes after: the exception leaves the listeners untold and
  // home.redo absent.
  EXPECT_EQ(overrides(), (Overrides{{"home.undo", "ctrl|458776|U|117"}}));
  EXPECT_EQ(changes, 0);
}

TEST(AppSettingsNotifierWithoutProfile, PublishesButStoresNothing) {
  StateContainer container;
  EXPECT_TRUE(container.read(appSettingsProvider).isDark());
  EXPECT_EQ(container.read(appSettingsProvider).accentColor(), 0xFF8B5CF6);
  container.notifier(appSettingsProvider).setShortcut("home.undo", *decodeBinding("ctrl|458776|U|117"));
  EXPECT_EQ(container.read(appSettingsProvider).shortcutOverrides().count("home.undo"), 1u);
}

}  // namespace
}  // namespace velmora
