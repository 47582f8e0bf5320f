// With the keys alone: a new user signs up, makes a brainstorm with two typed nodes and a board
// with a card; every focus move on the way shows the accent ring where the window changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/data/records/board.h"
#include "app/data/records/mind_map_node.h"
#include "app/data/records/task.h"
#include "app/data/repositories/box_accessors.h"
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

  void act(const std::string& chord) {
    key(chord);
    settle();
  }

  int step_ = 0;
  const QRect newButton{914, 5, 79, 42};
  // The canvas's ring runs along the window's bottom edge, clear of the minimap.
  const QRect canvasBottomEdge{300, 712, 600, 6};
  const QRect railBoards{16, 112, 48, 48};
  const QRect firstAddCard{298, 83, 30, 30};
};

const MindMapNode* nodeLabelled(const std::vector<MindMapNode>& nodes, const std::string& label) {
  const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const MindMapNode& n) { return n.label() == label; });
  return found == nodes.end() ? nullptr : &*found;
}

TEST_F(KeyboardJourney, SignUpBrainstormBoardAndCardWithTheKeysAlone) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signUp());

  // The top bar: the search field, then New, whose menu makes a brainstorm.
  moveFocus("Tab", "the search field");
  moveFocus("Tab", "the New button");
  act("Return");
  act("Down");
  act("Return");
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
  // Tab leaves the label for the next control; Shift+Tab comes back to the canvas.
  act("Tab");
  ASSERT_TRUE(moveFocusInto(canvasBottomEdge, "shift+Tab")) << "Shift+Tab comes back to the canvas";
  act("shift+a");
  type("Beta");
  // Ctrl+K in the label opens the search; Escape closes it, another ends the edit.
  const QImage beforeSearch = settle();
  key("ctrl+k");
  const QImage searching = settle();
  grab("keyboard_search_from_label");
  EXPECT_GT(pixelsOtherThan(searching, QRect(300, 60, 600, 40), searching.pixelColor(700, 650), 12),
            pixelsOtherThan(beforeSearch, QRect(300, 60, 600, 40), beforeSearch.pixelColor(700, 650), 12) + 200)
      << "Ctrl+K in a label opens the search panel";
  act("Escape");
  act("Escape");
  grab("keyboard_two_nodes");

  // A board from the New menu: its name, the kanban chip and back, Enter makes it.
  ASSERT_TRUE(moveFocusInto(newButton, "shift+Tab")) << "Shift+Tab reaches New";
  act("Return");
  act("Down");
  act("Down");
  act("Return");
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
  act("Return");
  type("First card");
  act("Return");
  act("Escape");
  grab("keyboard_card");
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  ASSERT_NO_FATAL_FAILURE(openStoredProfile());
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
}

}  // namespace
}  // namespace velmora::testing
