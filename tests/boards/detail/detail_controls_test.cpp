/*
 * Tests the small controls of the task detail on their own, in a bare window with no store behind
 * them. The tests add widgets to the window, show it, then move the pointer, click or press keys,
 * and compare the reported look, the emitted signals or grabbed pixels with the current theme's
 * colours. Widgets are added before the window is shown, so that layout and exposure are settled
 * when input arrives. The last test needs no widget and checks the avatar colours directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/boards/detail/views/comment_author_avatar.h"
#include "app/boards/detail/views/detail_field_style.h"
#include "app/boards/detail/views/detail_look.h"
#include "app/boards/detail/views/property_chip.h"
#include "app/boards/detail/views/task_label_chip.h"
#include "app/ui/theme/application_theme.h"
#include "tests/support/screenshot.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

class DetailControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The theme comes first, because the expected colours are read from the same palette the
    // widgets use.
    testing::useBundledTheme();
    window.setAutoFillBackground(true);
    // A layout built with a parent installs itself on it, so the pointer need not be kept.
    new QHBoxLayout(&window);
  }
  template <typename W>
  W* add(W* widget) {
    // Adding to the layout makes the window the parent, which deletes the widget at the end; tests
    // must not delete it themselves.
    window.layout()->addWidget(widget);
    return widget;
  }
  void showWindow() {
    window.show();
    window.activateWindow();
    // A failed ASSERT leaves only this helper, not the calling test, which then continues with a
    // window that is not exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void hover(QWidget* widget) {
    // Starting from a corner makes the second move cross the widget's edge, even if the pointer
    // was already over it.
    QTest::mouseMove(&window, QPoint(1, 1));
    QTest::mouseMove(widget, widget->rect().center());
  }
  QWidget window;
};

TEST_F(DetailControlsTest, PropertyChipIsGreenWhenSelectedEvenUnderThePointerAndAccentWhenHovered) {
  auto* plain = add(new PropertyChip(icons::calendar, "date", false));
  auto* selected = add(new PropertyChip(icons::label, "labels", true));
  showWindow();
  const ThemePalette& palette = paletteOf();
  EXPECT_EQ(plain->look().border, palette.preset.border);
  EXPECT_EQ(plain->look().content, palette.preset.textSecondary);
  EXPECT_EQ(selected->look().border, kDoneGreen);

  hover(plain);
  ASSERT_TRUE(QTest::qWaitFor([&] { return plain->isHovered(); }));
  EXPECT_EQ(plain->look().border, resolveAccentColor(palette));
  EXPECT_NEAR(plain->look().fill.alphaF(), 0.12, 0.01);
  plain->grab();  // the fade starts with the first paint of the new state
  EXPECT_TRUE(plain->isFading());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !plain->isFading(); }));
  const QImage shown = plain->grab().toImage();
  // The top middle pixel lies on the border, so this checks that the accent is really painted once
  // the fade has ended, not just reported by look().
  EXPECT_EQ(shown.pixelColor(QPoint(shown.width() / 2, 0)), resolveAccentColor(palette));

  hover(selected);
  ASSERT_TRUE(QTest::qWaitFor([&] { return selected->isHovered(); }));
  // Being selected wins over being hovered for the border; the pointer shows only in the fill.
  EXPECT_EQ(selected->look().border, kDoneGreen);
  EXPECT_NEAR(selected->look().fill.alphaF(), 0.14, 0.01);
  EXPECT_EQ(selected->cursor().shape(), Qt::PointingHandCursor);
  QSignalSpy clicked(selected, &PropertyChip::clicked);
  QTest::mouseClick(selected, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  testing::saveScreenshot(window, "detail-property-chips");
}

// The detail's chips and small buttons are Tab stops that act on Space and Enter; a click acts
// without taking the keys from where the user had them.
TEST_F(DetailControlsTest, ChipsAndSmallButtonsTakeTabAndActOnSpaceAndEnter) {
  auto* field = add(new QLineEdit);
  auto* chip = add(new PropertyChip(icons::calendar, "date", false));
  showWindow();
  QSignalSpy clicks(chip, &HoverControl::clicked);
  field->setFocus();
  QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
  EXPECT_EQ(clicks.count(), 1);
  // The click counts, but the chip does not take the focus from the text field.
  EXPECT_EQ(QApplication::focusWidget(), field);
  QTest::keyClick(field, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), chip);
  QTest::keyClick(chip, Qt::Key_Space);
  QTest::keyClick(chip, Qt::Key_Enter);
  // One mouse click, one Space and one Enter make three.
  EXPECT_EQ(clicks.count(), 3);
}

TEST_F(DetailControlsTest, LabelChipReadsOnItsColourAndOnlyTheIconRemoves) {
  auto* yellow = add(new TaskLabelChip("urgent", QColor("#FACC15")));
  auto* blue = add(new TaskLabelChip("backend", QColor("#1E3A8A")));
  showWindow();
  // The text colour follows the background: dark on the light yellow, white on the dark blue.
  EXPECT_EQ(yellow->contentColor(), QColor("#111111"));
  EXPECT_EQ(blue->contentColor(), QColor(Qt::white));
  QSignalSpy removed(blue, &TaskLabelChip::removeClicked);
  // A press 12 pixels from the left edge hits the label, not the icon, and must remove nothing.
  QTest::mouseClick(blue, Qt::LeftButton, {}, QPoint(12, blue->height() / 2));
  EXPECT_EQ(removed.count(), 0);
  QTest::mouseMove(blue, blue->removeIconRect().center());
  EXPECT_EQ(blue->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(blue, Qt::LeftButton, {}, blue->removeIconRect().center());
  EXPECT_EQ(removed.count(), 1);
  testing::saveScreenshot(window, "detail-label-chips");
}

TEST_F(DetailControlsTest, FieldStyleOutlinesInTheAccentWhileFocused) {
  auto* first = add(new QLineEdit);
  auto* second = add(new QLineEdit);
  DetailFieldStyle::apply(first, "Add an item");
  DetailFieldStyle::apply(second, "Other");
  showWindow();
  EXPECT_EQ(first->placeholderText(), "Add an item");
  first->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
  const QImage focused = first->grab().toImage();
  const QImage unfocused = second->grab().toImage();
  // Row 0 in the middle of the edge is the outline. One point serves both images, as the two
  // fields share the row and have the same height.
  const QPoint top(focused.width() / 2, 0);
  EXPECT_EQ(focused.pixelColor(top), resolveAccentColor(paletteOf()));
  EXPECT_EQ(unfocused.pixelColor(top), paletteOf().preset.border);
  EXPECT_EQ(unfocused.pixelColor(QPoint(unfocused.width() / 2, unfocused.height() / 2)), paletteOf().preset.field);
}

// The same member is put in a team and in a personal space, so the two results differ only because
// of the kind of space.
TEST_F(DetailControlsTest, AuthorAvatarTakesTheMemberColourOnlyForAMemberOfTheTeamSpace) {
  const SpaceMember ana({.id = "u-ana", .name = "Ana", .email = "", .role = "editor", .pending = false,
                         .avatar = std::nullopt});
  const Space team({.id = "t", .name = "T", .isPersonal = false, .createdAt = DateTime(), .members = {ana}});
  const Space personal({.id = "p", .name = "P", .isPersonal = true, .createdAt = DateTime(), .members = {ana}});
  const AvatarColors member = commentAuthorColors("u-ana", team);
  EXPECT_NE(member.background, paletteOf().preset.subtle);
  EXPECT_EQ(member.initials, QColor(Qt::white));
  // The neutral colours are the fallback for a stranger to the team, a personal space, a comment
  // without an author id and a missing space.
  for (const AvatarColors& other : {commentAuthorColors("u-bob", team), commentAuthorColors("u-ana", personal),
                                    commentAuthorColors(std::nullopt, team), commentAuthorColors("u-ana", std::nullopt)}) {
    EXPECT_EQ(other.background, paletteOf().preset.subtle);
    EXPECT_EQ(other.initials, paletteOf().preset.textSecondary);
  }
}

}  // namespace
}  // namespace velmora
