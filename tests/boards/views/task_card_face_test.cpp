/*
 * Renders the face of a card in its different looks and checks sizes and single pixels against the
 * theme. The face helper makes a separate, finished widget from a task and a look, so two looks
 * can be compared side by side. What a face shows depends on the bundled theme set at the time,
 * therefore a theme is chosen before its faces are built, and tests that switch to "hell" go back
 * to "dunkel" at the end.
 */
#include "app/boards/views/task_card_face.h"

#include <gtest/gtest.h>

#include "app/boards/views/completion_check.h"
#include "app/ui/theme/application_theme.h"
#include "tests/boards/views/card_view_test.h"

namespace velmora {
namespace {

using testing::grabImage;

ChecklistItem item(bool done) { return ChecklistItem(ChecklistItem::Fields{.id = "i", .title = "x", .isCompleted = done}); }

// A card with everything the face can show.
Task fullCard() {
  // Two details matter to the tests: the tag "missing" has no stored label, and two of the three
  // checklist items are done.
  return testing::card("t1", "b", "todo")
      .copyWith({.title = std::string("Write the release notes for the spring update"),
                 .description = std::string("Collect the changes of every team and sort them by area before Friday"),
                 .priority = std::string("high"),
                 .deadline = DateTime::local({.year = 2026, .month = 12, .day = 24}),
                 .tags = std::vector<std::string>{"l1", "missing", "l2"},
                 .comments = std::vector<Comment>{Comment(Comment::Fields{.id = "c", .text = "ok", .createdAt = DateTime::now()})},
                 .checklists = std::vector<Checklist>{Checklist(
                     Checklist::Fields{.id = "k", .title = "k", .items = {item(true), item(true), item(false)}})}});
}

class TaskCardFaceTest : public testing::CardViewTest {
 protected:
  void SetUp() override {
    CardViewTest::SetUp();
    // Only "l1" and "l2" exist as labels; any other tag on a card is unknown to the face.
    labelsBox().put(Label(Label::Fields{.id = "l1", .name = "one", .colorIndex = 1, .colorValue = -1, .boardId = "b"}));
    labelsBox().put(Label(Label::Fields{.id = "l2", .name = "two", .colorIndex = 3, .colorValue = -1, .boardId = "b"}));
  }

  // Builds a top-level face owned by the caller. Animations are run to their end, so the pixels
  // read afterwards are those of the resting state.
  std::unique_ptr<TaskCardFace> face(const Task& task, TaskCardFaceLook look) {
    auto made = std::make_unique<TaskCardFace>(container, task, paletteOf(), look);
    // 250 is the width of the visible box. widthForBox adds what the look needs around it, and the
    // height is then asked for that full width, not for 250.
    made->resize(made->widthForBox(250), made->heightForWidth(made->widthForBox(250)));
    made->show();
    testing::finishAnimations(*made);
    return made;
  }
};

TEST_F(TaskCardFaceTest, ScreensOfThePlainHoveredCompletedAndLiftedFaceOnALightAndADarkPreset) {
  for (const char* preset : {"hell", "dunkel"}) {
    testing::useBundledTheme(preset);
    const struct {
      const char* name;
      TaskCardFaceLook look;
    } looks[] = {{"plain", {}},
                 {"hovered", {.hovered = true}},
                 {"completed", {.completed = true}},
                 {"lifted", {.lifted = true}}};
    // Empty at the start of each preset. The first look, the plain one, fills it, and the other
    // three must differ from it.
    QImage plain;
    for (const auto& look : looks) {
      auto shown = face(fullCard(), look.look);
      testing::saveScreenshot(*shown, QString("card_face_%1_%2").arg(look.name, preset));
      const QImage image = grabImage(*shown);
      // The box is filled in the preset's own lightness, just inside its padding.
      const QRect box = shown->boxRect();
      // Lightness runs from 0 to 255. The two limits, 160 and 110, leave a gap, so a box of
      // middling tone fails on both presets.
      const int lightness = image.pixelColor(box.left() + 3, box.top() + 3).lightness();
      if (std::string(preset) == "hell") {
        EXPECT_GT(lightness, 160) << look.name;
      } else {
        EXPECT_LT(lightness, 110) << look.name;
      }
      if (plain.isNull()) {
        plain = image;
      } else {
        EXPECT_NE(image, plain) << look.name << " looks like the plain face on " << preset;
      }
    }
  }
  testing::useBundledTheme("dunkel");
}

TEST_F(TaskCardFaceTest, ACompletedFaceGreysItsDescriptionAndMetaRowButKeepsTheCheckGreen) {
  testing::useBundledTheme("hell");
  // Finds the strongest colour in a strip 30 px high that ends at the box's bottom padding. Grey
  // has a saturation of 0, so the maximum stays low only if no pixel of the strip is coloured.
  auto maxSaturationBelowTitle = [](TaskCardFace& shown) {
    const QImage image = grabImage(shown);
    const QRect box = shown.boxRect();
    int most = 0;
    // The meta row and the description's last line, inside the box's padding.
    for (int y = box.bottom() - TaskCardFace::kPadding - 30; y < box.bottom() - TaskCardFace::kPadding; ++y) {
      for (int x = box.left() + TaskCardFace::kPadding; x < box.right() - TaskCardFace::kPadding; ++x) {
        most = std::max(most, image.pixelColor(x, y).hsvSaturation());
      }
    }
    return most;
  };
  auto open = face(fullCard(), {});
  EXPECT_GT(maxSaturationBelowTitle(*open), 100);  // the red priority pill
  auto completed = face(fullCard(), {.completed = true});
  // A little above 0, which leaves room for greys with a slight tint.
  EXPECT_LT(maxSaturationBelowTitle(*completed), 12);

  CompletionCheck* check = completed->completionCheck();
  ASSERT_TRUE(check->isVisible());
  const QImage image = grabImage(*completed);
  // circleRect is in the check's own coordinates, so the check's position is added to reach the
  // face's image. The step of -3, -3 samples beside the exact centre.
  const QPoint inCircle = check->geometry().topLeft() + check->circleRect().center().toPoint() + QPoint(-3, -3);
  EXPECT_EQ(image.pixelColor(inCircle), QColor(0x10, 0xB9, 0x81));
  testing::useBundledTheme("dunkel");
}

TEST_F(TaskCardFaceTest, TheBorderIsStrongWhileHoveredAndAGivenColourWinsOverBoth) {
  const ThemePreset& preset = paletteOf().preset;
  // Reads the middle pixel of the box's top row, which belongs to the border and is far from the
  // rounded or shaded corners.
  auto topEdge = [](TaskCardFace& shown) {
    return grabImage(shown).pixelColor(shown.boxRect().center().x(), shown.boxRect().top());
  };
  // The temporary face lives until the end of the whole statement, so the reference given to the
  // lambda stays valid while it is grabbed.
  EXPECT_EQ(topEdge(*face(fullCard(), {})), preset.border);
  EXPECT_EQ(topEdge(*face(fullCard(), {.hovered = true})), preset.borderStrong);
  EXPECT_EQ(topEdge(*face(fullCard(), {.hovered = true, .borderColor = QColor(0xFF22D3EE)})), QColor(0xFF22D3EE));
}

TEST_F(TaskCardFaceTest, ABareCardIsOnlyTitleAndPillAndUnknownLabelsLeaveNoBarRow) {
  const Task bare = testing::card("t", "b", "todo");
  const Task unknownLabels = bare.copyWith({.tags = std::vector<std::string>{"missing"}});
  const Task withLabel = bare.copyWith({.tags = std::vector<std::string>{"l1"}});
  const Task blankDescription = bare.copyWith({.description = std::string("  ")});
  const int bareHeight = face(bare, {})->height();
  // Equal heights show that a tag without a label reserves no space at all.
  EXPECT_EQ(face(unknownLabels, {})->height(), bareHeight);
  // The label row makes the face 14 px taller.
  EXPECT_EQ(face(withLabel, {})->height(), bareHeight + 6 + 8);
  EXPECT_GT(face(blankDescription, {})->height(), bareHeight);  // blanks are a description
  EXPECT_FALSE(face(bare, {})->completionCheck()->isVisible());
}

TEST_F(TaskCardFaceTest, ALiftedFaceHasNoBottomMarginAndShadowRoomOnlyOnALightPreset) {
  auto resting = face(fullCard(), {});
  auto lifted = face(fullCard(), {.lifted = true});
  // At rest the box fills the face except for the margin below it, which keeps stacked cards
  // apart. The lifted face must drop exactly that difference.
  EXPECT_EQ(resting->height() - resting->boxRect().height(), TaskCardFace::kBottomMargin);
  EXPECT_EQ(lifted->shadowRoom(), QMargins());  // dark presets draw no shadow
  EXPECT_EQ(lifted->height(), lifted->boxRect().height());

  testing::useBundledTheme("hell");
  auto light = face(fullCard(), {.lifted = true});
  EXPECT_GT(light->shadowRoom().bottom(), 16);
  // The room for the shadow lies outside the box: the widget grows, while the box keeps the 250 px
  // that were asked for.
  EXPECT_EQ(light->boxRect().width(), 250);
  testing::useBundledTheme("dunkel");
}

}  // namespace
}  // namespace velmora
