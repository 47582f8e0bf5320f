/*
 * Opens the label popover over the fixture's window and works it by clicks and keys. The popover
 * gets a list of selected ids and hands back a whole new list through its callback, while labels
 * are created, edited and deleted in the label store itself; the tests compare both sides. Each
 * step that switches between list and form is followed by settle(), and rows and forms are looked
 * up again after it instead of being kept.
 */
#include "app/boards/detail/views/label_picker.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

#include "app/model/colours/label_color.h"
#include "app/boards/detail/views/label_form.h"
#include "app/boards/detail/views/popover_button.h"
#include "app/model/boards/label_list_notifier.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/blurred_dialog_route.h"
#include "app/ui/widgets/color_picker.h"
#include "app/ui/widgets/color_swatch.h"
#include "tests/boards/detail/detail_fixture.h"
#include "tests/support/finish_animations.h"
#include "tests/support/screenshot.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LabelPickerTest : public testing::DetailViewTest {
 protected:
  void TearDown() override {
    // The popover's route is a child of the window, so it can still be open when a test ends. It
    // goes first, before the fixture's own teardown. findChildren answers a separate list, which
    // deleting the routes does not disturb.
    for (BlurredDialogRoute* route : window.findChildren<BlurredDialogRoute*>()) delete route;
    DetailViewTest::TearDown();
  }

  LabelPicker* open(std::vector<std::string> selected) {
    window.resize(700, 760);
    window.setAutoFillBackground(true);
    window.show();
    // EXPECT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    LabelPicker* picker = showLabelPicker(&window, container, std::move(selected), "b",
                                          [this](std::vector<std::string> ids) { reports.push_back(std::move(ids)); });
    settle();
    return picker;
  }
  void settle() {
    // The first round lets queued work run and start its animations, which are then finished at
    // once; the second delivers what their end has queued.
    QApplication::processEvents();
    testing::finishAnimations(window);
    QApplication::processEvents();
  }
  Label storeLabel(std::string id, std::string name, std::optional<std::string> boardId = std::string("b"),
                   std::int64_t colorIndex = 0) {
    Label label({.id = std::move(id), .name = std::move(name), .colorIndex = colorIndex, .colorValue = -1,
                 .boardId = std::move(boardId)});
    // The box is written directly, past the list holder, so reloadLabels is needed before an open
    // popover can show the label.
    labelsBox().put(label);
    container.notifier(labelsProvider).reloadLabels();
    return label;
  }
  // Answers null when no row has the name. Callers use the result directly, so the label must be
  // in the list as currently searched.
  static LabelPickerRow* rowNamed(LabelPicker* picker, const QString& name) {
    for (LabelPickerRow* row : picker->rows()) {
      if (row->name() == name) return row;
    }
    return nullptr;
  }
  static std::vector<QString> rowNames(LabelPicker* picker) {
    std::vector<QString> names;
    for (LabelPickerRow* row : picker->rows()) names.push_back(row->name());
    return names;
  }
  static void type(QLineEdit* field, const QString& text) {
    // Selecting first makes the typed text replace the old one. Typing an empty string would press
    // no key, so clearing the field takes a Backspace on the selection.
    field->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(field, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(field, text);
    }
  }

  // One entry for each call of the callback, in order, each holding the complete selection. The
  // number of entries shows whether an action reported at all.
  std::vector<std::vector<std::string>> reports;
};

TEST_F(LabelPickerTest, TheListShowsTheBoardsLabelsFollowsTheSearchAndReportsEveryToggleAtOnce) {
  // "elsewhere" has no label in this test, so it never gets a row; it must still come back in each
  // report, in its place.
  LabelPicker* picker = open({"elsewhere", "bug"});
  EXPECT_EQ(picker->title(), "// labels");
  EXPECT_FALSE(picker->backButton()->isVisible());
  EXPECT_FALSE(picker->searchField()->hasFocus()) << "opening does not start a search";
  EXPECT_EQ(picker->emptyText(), "No labels yet");
  type(picker->searchField(), "bu");
  EXPECT_EQ(picker->emptyText(), "No labels yet") << "also while searching";

  // The rows follow the label list while the popover is open.
  storeLabel("bug", "Bug");
  storeLabel("docs", "Docs", std::string("other-board"));
  storeLabel("shared", "Shared", std::nullopt);
  // "bu" is still in the search field. It holds back Shared, which appears once the search is
  // cleared, while Docs stays away because it belongs to another board.
  EXPECT_THAT(rowNames(picker), ElementsAre("Bug"));
  type(picker->searchField(), "zz");
  EXPECT_THAT(rowNames(picker), IsEmpty());
  EXPECT_EQ(picker->emptyText(), "Nothing found");
  type(picker->searchField(), "");
  settle();
  ASSERT_THAT(rowNames(picker), ElementsAre("Bug", "Shared"));
  EXPECT_TRUE(rowNamed(picker, "Bug")->checkBox()->isChecked());
  EXPECT_FALSE(rowNamed(picker, "Shared")->checkBox()->isChecked());
  testing::saveScreenshot(window, "label_popover_list");

  // A click on the chip ticks as the box does; ids the popover does not show stay in the list.
  QTest::mouseClick(rowNamed(picker, "Shared")->chip(), Qt::LeftButton);
  settle();
  QTest::mouseClick(rowNamed(picker, "Bug")->checkBox(), Qt::LeftButton);
  settle();
  // From elsewhere, bug: ticking Shared appends its id, giving elsewhere, bug, shared. Unticking
  // Bug then leaves elsewhere, shared.
  EXPECT_THAT(reports, ElementsAre(ElementsAre("elsewhere", "bug", "shared"), ElementsAre("elsewhere", "shared")));
  EXPECT_FALSE(rowNamed(picker, "Bug")->checkBox()->isChecked());
  EXPECT_TRUE(rowNamed(picker, "Shared")->checkBox()->isChecked());

  // Closing may delete the picker, so it is watched by a QPointer, and both a deleted and a hidden
  // one count as closed.
  const QPointer<LabelPicker> shown(picker);
  QTest::mouseClick(picker->closeButton(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(!shown || !shown->isVisible());
}

TEST_F(LabelPickerTest, ANewLabelIsTickedAtOnceAndAnEditKeepsItsIdIndexAndBoard) {
  // Index 2 instead of the default 0, so that an edit which reset the index would be noticed.
  const Label old = storeLabel("old", "Old", std::string("b"), 2);
  LabelPicker* picker = open({"old"});
  QTest::mouseClick(picker->createButton(), Qt::LeftButton);
  settle();
  ASSERT_TRUE(picker->isFormMode());
  EXPECT_EQ(picker->title(), "// new label");
  LabelForm* form = picker->form();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->nameField()->hasFocus());
  EXPECT_EQ(form->previewText(), "Label");
  EXPECT_EQ(form->deleteButton(), nullptr);
  QTest::keyClicks(form->nameField(), "  Urgent  ");
  EXPECT_EQ(form->previewText(), "Urgent");
  testing::saveScreenshot(window, "label_popover_form");
  QTest::keyClick(form->nameField(), Qt::Key_Return);
  settle();

  EXPECT_FALSE(picker->isFormMode());
  const std::vector<Label> stored = labelsBox().values();
  // The id is made while saving, so the label is found by its trimmed name. The iterator points
  // into the local copy `stored`, which later writes do not touch.
  const auto created = std::ranges::find_if(stored, [](const Label& label) { return label.name() == "Urgent"; });
  ASSERT_NE(created, stored.end());
  EXPECT_EQ(created->boardId(), "b");
  EXPECT_EQ(created->colorIndex(), 0);
  EXPECT_EQ(created->colorValue(), colorToArgb(resolveAccentColor(paletteOf()))) << "the accent shown, as ARGB";
  EXPECT_THAT(reports, ElementsAre(ElementsAre("old", created->id())));
  EXPECT_TRUE(rowNamed(picker, "Urgent")->checkBox()->isChecked());

  // Saving without touching the colour stores the colour it showed.
  QTest::mouseClick(rowNamed(picker, "Old")->editButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(picker->title(), "// edit label");
  ASSERT_NE(picker->form()->deleteButton(), nullptr);
  type(picker->form()->nameField(), " New ");
  QTest::mouseClick(picker->form()->submitButton(), Qt::LeftButton);
  settle();
  EXPECT_FALSE(picker->isFormMode());
  Label saved = *labelsBox().get("old");
  EXPECT_EQ(saved.name(), "New");
  EXPECT_EQ(saved.colorIndex(), 2);
  EXPECT_EQ(saved.boardId(), "b");
  EXPECT_EQ(saved.colorValue(), colorToArgb(labelColor(paletteOf(), old)));
  EXPECT_EQ(reports.size(), 1U) << "an edit changes no selection";

  // A palette swatch stores its palette number; a blank name stores nothing and stays.
  QTest::mouseClick(rowNamed(picker, "New")->editButton(), Qt::LeftButton);
  settle();
  for (ColorSwatch* swatch : picker->form()->colorPicker()->paletteSwatches()) {
    if (swatch->value() == 5) QTest::mouseClick(swatch, Qt::LeftButton);
  }
  EXPECT_EQ(picker->form()->pickedColor(), 5);
  type(picker->form()->nameField(), "   ");
  QTest::keyClick(picker->form()->nameField(), Qt::Key_Return);
  settle();
  EXPECT_TRUE(picker->isFormMode());
  // The swatch picked before the refused save is still chosen in the form, so this save stores
  // colour 5 without another click.
  type(picker->form()->nameField(), "New");
  QTest::keyClick(picker->form()->nameField(), Qt::Key_Return);
  settle();
  EXPECT_EQ(labelsBox().get("old")->colorValue(), 5);

  // The back button leaves a form without saving.
  QTest::mouseClick(rowNamed(picker, "New")->editButton(), Qt::LeftButton);
  settle();
  type(picker->form()->nameField(), "Dropped");
  QTest::mouseClick(picker->backButton(), Qt::LeftButton);
  settle();
  EXPECT_FALSE(picker->isFormMode());
  EXPECT_EQ(labelsBox().get("old")->name(), "New");
}

TEST_F(LabelPickerTest, DeletingFromTheFormUnticksItTakesItOffTheCardAndReturnsToTheList) {
  storeLabel("gone", "Gone");
  storeLabel("kept", "Kept");
  // "gone" stands twice on the card and in the selection. Unlike a toggle, which removes the first
  // occurrence, deleting the label has to clear both, and with a single report.
  store(task().copyWith({.tags = std::vector<std::string>{"gone", "kept", "gone"}}));
  LabelPicker* picker = open({"gone", "kept", "gone"});
  QTest::mouseClick(rowNamed(picker, "Gone")->editButton(), Qt::LeftButton);
  settle();
  QTest::mouseClick(picker->form()->deleteButton(), Qt::LeftButton);
  settle();
  EXPECT_FALSE(picker->isFormMode());
  EXPECT_THAT(reports, ElementsAre(ElementsAre("kept")));
  EXPECT_THAT(rowNames(picker), ElementsAre("Kept"));
  EXPECT_FALSE(labelsBox().get("gone"));
  EXPECT_THAT(tasksBox().get(kTaskId)->tags(), ElementsAre("kept")) << "every occurrence";
}

class ViewerLabelPickerTest : public LabelPickerTest {
 protected:
  // Set in the constructor because the test framework runs it before SetUp, so the role is in
  // place when the fixture is built up.
  ViewerLabelPickerTest() { robinRole_ = "viewer"; }
};

TEST_F(ViewerLabelPickerTest, AViewersNewLabelIsRefusedAndTheFormStays) {
  selectTeam();
  LabelPicker* picker = open({});
  QTest::mouseClick(picker->createButton(), Qt::LeftButton);
  settle();
  QTest::keyClicks(picker->form()->nameField(), "Mine");
  QTest::keyClick(picker->form()->nameField(), Qt::Key_Return);
  settle();
  // A refused label must leave no trace: the form keeps the typed name for another try, nothing is
  // stored, and no id of an unsaved label is reported as selected.
  EXPECT_TRUE(picker->isFormMode());
  EXPECT_EQ(picker->form()->nameField()->text(), "Mine");
  EXPECT_THAT(labelsBox().values(), IsEmpty());
  EXPECT_THAT(reports, IsEmpty());
}

}  // namespace
}  // namespace velmora
