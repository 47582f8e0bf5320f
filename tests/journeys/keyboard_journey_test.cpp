// With the keys alone: a new user signs up, makes a brainstorm with two typed nodes, a board with a
// card and an event in the week plan, picks a theme and signs out; every focus move on the way
// shows the accent ring where the window changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/data/accounts/account_store.h"
#include "app/data/records/board.h"
#include "app/data/records/event.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
#include "app/data/repositories/settings_store.h"
#include "tests/journeys/journey.h"

namespace velmora::testing {
namespace {

const QColor kAccent("#8B5CF6");

class KeyboardJourney : public Journey {
 protected:
  // Accent pixels that the key brought: in the changed part of the window, not there before.
  static int newAccentPixels(const QImage& before, const QImage& after) {
    int n = 0;
    for (int y = 0; y < after.height(); ++y) {
      for (int x = 0; x < after.width(); ++x) {
        if (before.pixel(x, y) == after.pixel(x, y)) continue;
        if (pixelsNear(after, QRect(x, y, 1, 1), kAccent, 30) == 1) ++n;
      }
    }
    return n;
  }

  // A key that moves the focus: the control it reaches shows the ring.
  void moveFocus(const std::string& chord, const std::string& what) {
    const QImage before = settle();
    key(chord);
    // A slow frame (a light theme's shadows) holds the old picture still for a while.
    waitForScreen([&](const QImage& image) { return image != before; }, 5000);
    const QImage after = settle();
    ++step_;
    if (newAccentPixels(before, after) < 40) {
      grab("keyboard_" + std::to_string(step_) + "_no_ring");
      ADD_FAILURE() << what << " (" << chord << "): the focused control shows no ring";
    }
  }

  // Presses the chord until the ring stands in the area, at most `limit` times.
  bool moveFocusInto(const QRect& area, const std::string& chord = "Tab", int limit = 30) {
    for (int i = 0; i < limit; ++i) {
      key(chord);
      if (pixelsNear(settle(), area.adjusted(-4, -4, 4, 4), kAccent, 30) > 40) return true;
    }
    grab("keyboard_not_reached");
    return false;
  }

  // A key that opens a view the program takes a while to build: the picture holds still while
  // it builds, so this waits for the change before the next key.
  void open(const std::string& chord, const std::string& what) {
    const QImage before = settle();
    key(chord);
    if (waitForScreen([&](const QImage& image) { return image != before; }, 10000).isNull()) {
      ADD_FAILURE() << what << " (" << chord << ") did not open";
    }
    settle();
  }

  void act(const std::string& chord) {
    key(chord);
    settle();
  }

  int step_ = 0;
  const QRect newButton{914, 5, 79, 42};
  // The canvas's ring runs along the window's bottom edge, clear of the minimap.
  const QRect canvasBottomEdge{300, 712, 600, 6};
  const QRect firstAddCard{298, 83, 30, 30};
  const QRect railCalendar{16, 156, 48, 48};
  const QRect railSettings{16, 213, 48, 48};
};

const MindMapNode* nodeLabelled(const std::vector<MindMapNode>& nodes, const std::string& label) {
  const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const MindMapNode& n) { return n.label() == label; });
  return found == nodes.end() ? nullptr : &*found;
}

TEST_F(KeyboardJourney, SignUpBrainstormBoardEventThemeAndSignOutWithTheKeysAlone) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());

  // The top bar: the search field, then New, whose menu makes a brainstorm.
  moveFocus("Tab", "the search field");
  moveFocus("Tab", "the New button");
  open("Return", "the New menu");
  act("Down");
  open("Return", "the new brainstorm's dialog");
  type("Ideas");
  act("Return");
  grab("keyboard_brainstorm");

  // Past the rail's four buttons to the canvas; Shift+A makes a node and opens its label.
  for (const char* button : {"rail: brainstorms", "rail: boards", "rail: calendar", "rail: settings"}) {
    moveFocus("Tab", button);
  }
  moveFocus("Tab", "the canvas");
  act("shift+a");
  type("Alpha");
  // Tab leaves the label for the next control, the toolbar's undo; Shift+Tab comes back to the canvas.
  moveFocus("Tab", "out of the label");
  ASSERT_TRUE(moveFocusInto(canvasBottomEdge, "shift+Tab")) << "Shift+Tab comes back to the canvas";
  act("shift+a");
  type("Beta");
  // Ctrl+K in the label opens the search; Escape closes it, another ends the edit.
  settle();
  ASSERT_TRUE(controls("searchResults").empty());
  key("ctrl+k");
  // Ctrl+K in a label opens the search panel.
  control("searchResults");
  grab("keyboard_search_from_label");
  act("Escape");
  act("Escape");
  grab("keyboard_two_nodes");

  // A board from the New menu: its name, the kanban chip and back, Enter makes it.
  ASSERT_TRUE(moveFocusInto(newButton, "shift+Tab")) << "Shift+Tab reaches New";
  open("Return", "the New menu");
  act("Down");
  act("Down");
  open("Return", "the new board's dialog");
  type("Plans");
  moveFocus("Tab", "the kanban chip");
  moveFocus("shift+Tab", "the board's name");
  act("Return");

  // The rail's boards button opens the panel on its tab; the board's row opens the board.
  moveFocus("Tab", "rail: brainstorms");
  moveFocus("Down", "rail: boards");
  moveFocus("Return", "the panel's boards tab");
  for (const char* stop : {"calendar tab", "collapse", "new board", "search files", "the board's row"}) {
    moveFocus("Tab", stop);
  }
  act("Return");
  grab("keyboard_board");
  ASSERT_TRUE(moveFocusInto(firstAddCard)) << "Tab reaches the first list's +";
  open("Return", "the new card's field");
  type("First card");
  act("Return");
  act("Escape");
  grab("keyboard_card");

  // The rail's calendar button opens the panel on its tab; "This week" opens the week plan.
  ASSERT_TRUE(moveFocusInto(railCalendar, "shift+Tab")) << "Shift+Tab reaches the rail's calendar";
  moveFocus("Return", "the panel's calendar tab");
  for (const char* stop : {"collapse", "search files", "this week"}) moveFocus("Tab", stop);
  act("Return");
  // Past the header's zoom switch and period buttons to the days' + buttons.
  for (const char* stop : {"zoom switch", "previous", "today", "next", "Monday's +", "Tuesday's +", "Wednesday's +"}) {
    moveFocus("Tab", stop);
  }
  open("Return", "the event dialog");
  type("Dentist");
  act("Return");
  grab("keyboard_event");

  // The rail's gear opens the settings on the appearance page; Tab walks the navigation, Sign
  // out and the close button to the theme tiles, and Space picks Paper.
  ASSERT_TRUE(moveFocusInto(railSettings, "shift+Tab")) << "Shift+Tab reaches the rail's gear";
  open("Return", "the settings");
  for (const char* stop : {"profile", "appearance", "shortcuts", "sign out", "close", "dark", "midnight", "nord", "light", "paper"}) {
    moveFocus("Tab", stop);
  }
  // The whole window takes the new theme; the keys wait for it.
  open("space", "the paper theme");
  wait(800);
  settle();
  grab("keyboard_theme");
  const std::string account = profileId();

  // Back along the tiles and the close button to Sign out, which leaves for the sign-in form.
  for (const char* stop : {"light", "nord", "midnight", "dark", "close", "sign out"}) moveFocus("shift+Tab", stop);
  key("Return");
  // The sign-in form: its button and the focused email field in the accent, no rail.
  // The email field's caret blinks there, so the picture never holds still for long.
  bool formShown = false;
  for (int i = 0; i < 100 && !formShown; ++i) {
    const QImage image = grab();
    const std::vector<Control> form = controls("authColumn");
    formShown = !image.isNull() && controls("sidebarRail").empty() && form.size() == 1 &&
                pixelsNear(image, form[0].shown, kAccent, 24) > 2000;
    if (!formShown) wait(200);
  }
  grab("keyboard_signed_out");
  EXPECT_TRUE(formShown) << "Sign out shows the sign-in form";
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  ASSERT_NO_FATAL_FAILURE(openStoredProfileOf(account));
  const std::vector<MindMapNode> nodes = nodesBox().values();
  const MindMapNode* alpha = nodeLabelled(nodes, "Alpha");
  const MindMapNode* beta = nodeLabelled(nodes, "Beta");
  ASSERT_NE(alpha, nullptr) << "Tab typed nothing into the first label";
  ASSERT_NE(beta, nullptr) << "Ctrl+K left the second label as typed";
  EXPECT_EQ(alpha->mindmapId(), beta->mindmapId());
  EXPECT_GE(std::abs(alpha->x() - beta->x()), alpha->width()) << "the second node stands beside the first";
  const std::vector<Board> boards = boardsBox().values();
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].name(), "Plans");
  const std::vector<Task> tasks = tasksBox().values();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].title(), "First card");
  EXPECT_EQ(tasks[0].columnId(), boards[0].columns()[0].id());
  const std::vector<Event> events = eventsBox().values();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].title(), "Dentist");
  EXPECT_EQ(SettingsStore().loadAppSettings().themeId(), std::optional<std::string>("papier"));
  EXPECT_FALSE(AccountStore(dataFolderPath()).currentSessionAccount().has_value()) << "signed out";
}

}  // namespace
}  // namespace velmora::testing
