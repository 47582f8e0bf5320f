// The week plan page in the routed frame over a real profile: tile clicks and drags, the day
// columns' drop gaps, navigation, deadline cards, the tile menu and the event dialog.
#include "app/weekplan/screen/views/category_chip.h"
#include "tests/weekplan/screen/week_plan_page_fixture.h"

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/panel_shadow.h"
#include "app/weekplan/screen/views/event_text_layout.h"
#include "app/weekplan/screen/views/pin_toggle.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::eventAt;
using testing::WeekPlanPageTest;

// Both days lie in the same week, so a week start of kMonday puts both columns on screen.
constexpr CalendarDate kMonday{2026, 12, 14};
constexpr CalendarDate kThursday{2026, 12, 17};

TEST(EventTitleLinesTest, TitlesBreakBetweenWordsAndAWordTooWideIsCutNotSplit) {
  const QFont font = themeFont(FontFace::body, 500, 12);
  const QFontMetrics metrics(font);
  const int dentist = metrics.horizontalAdvance(QStringLiteral("Dentist"));
  // The widths are measured with the font under test, so the cases hold whatever its glyphs
  // measure. 4 px beyond the first word leave no room for the second, and the last argument allows
  // two lines.
  const std::vector<QString> twoWords = wrappedLines(QStringLiteral("Dentist appointment"), font, dentist + 4, 2);
  ASSERT_EQ(twoWords.size(), 2u);
  EXPECT_EQ(twoWords[0], QStringLiteral("Dentist"));
  // Narrower than the word: the word is cut with an ellipsis on its own line, never broken.
  const std::vector<QString> narrow = wrappedLines(QStringLiteral("Dentist"), font, dentist / 2, 2);
  // Two lines were allowed, yet the single word takes one.
  ASSERT_EQ(narrow.size(), 1u);
  EXPECT_TRUE(narrow[0].endsWith(QChar(0x2026))) << narrow[0].toStdString();
  // The ellipsis counts towards the width, so the cut has to leave room for it.
  EXPECT_LE(metrics.horizontalAdvance(narrow[0]), dentist / 2);
}

TEST_F(WeekPlanPageTest, ClicksSelectTilesShiftTogglesAndAClickOnFreeSpaceClearsTheSelection) {
  container.notifier(weekStartProvider).set(atLocalTime(kMonday, 0, 0));
  storeEvents({eventAt("a", kMonday, 9, 0), eventAt("b", kMonday, 10, 0, std::nullopt, 1), eventAt("c", kThursday, 9, 0)});
  showPage();
  using Ids = std::set<std::string>;
  // A plain click replaces the selection and a Shift click adds or removes one id. The clicks
  // build up a, b and c, Shift on a leaves b and c, and the plain click on b drops c although b
  // was selected already.
  click(tile(kMonday, "a"));
  EXPECT_EQ(container.read(selectedEventIdsProvider), (Ids{"a"}));
  click(tile(kThursday, "c"), Qt::ShiftModifier);
  click(tile(kMonday, "b"), Qt::ShiftModifier);
  EXPECT_EQ(container.read(selectedEventIdsProvider), (Ids{"a", "b", "c"}));
  click(tile(kMonday, "a"), Qt::ShiftModifier);
  EXPECT_EQ(container.read(selectedEventIdsProvider), (Ids{"b", "c"}));
  click(tile(kMonday, "b"));
  EXPECT_EQ(container.read(selectedEventIdsProvider), (Ids{"b"}));

  QWidget* content = column(kThursday)->contentArea();
  // 10 px above the bottom edge is well below the day's single tile, so the click meets free space
  // and not the event.
  QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(content->width() / 2, content->height() - 10));
  settle();
  EXPECT_THAT(container.read(selectedEventIdsProvider), IsEmpty());

  QTest::mouseDClick(tile(kMonday, "a"), Qt::LeftButton, {}, tile(kMonday, "a")->rect().center());
  settle();
  ASSERT_NE(openDialog(), nullptr);
  // The button's text tells that the dialog edits the stored event; for a new one it reads "save
  // event".
  EXPECT_EQ(openDialog()->saveButton()->text(), "update event");
  EXPECT_EQ(openDialog()->titleField()->text(), "Event a");
}

TEST_F(WeekPlanPageTest, DraggingASelectionOfThreeMovesAllToThursdayInOneUndoStepAndADragOutsideMovesNothing) {
  container.notifier(weekStartProvider).set(atLocalTime(kMonday, 0, 0));
  // The three share one start, so the sort orders 1 to 3 fix their order in the column and in the
  // gap's titles below.
  storeEvents({eventAt("a", kMonday, 9, 0, std::nullopt, 1), eventAt("b", kMonday, 9, 0, std::nullopt, 2),
               eventAt("c", kMonday, 9, 0, std::nullopt, 3)});
  showPage();
  container.notifier(selectedEventIdsProvider).set({"a", "b", "c"});
  settle();

  // The press is on the middle tile, and the whole selection is lifted, not just the tile under
  // the pointer.
  pressAndLift(tile(kMonday, "b"), QPoint(20, 10));
  EXPECT_THAT(container.read(draggedEventIdsProvider), ElementsAre("a", "b", "c"));
  EXPECT_THAT(column(kMonday)->shownTiles(), IsEmpty());
  // A lifted tile stays in the column at height 0, so tile still finds it although shownTiles
  // leaves it out.
  for (const char* id : {"a", "b", "c"}) EXPECT_EQ(tile(kMonday, id)->height(), 0) << id;
  moveTo(centreInFrame(column(kThursday)));
  EXPECT_THAT(column(kThursday)->gapTitles(), ElementsAre("Event a", "Event b", "Event c"));
  ASSERT_TRUE(column(kThursday)->gapIndex().has_value());
  // Thursday has no tile of its own yet, so the one possible position is 0.
  EXPECT_EQ(*column(kThursday)->gapIndex(), 0);
  testing::saveScreenshot(*frame, "weekplan_drag_selection_placeholder");
  releaseAt(centreInFrame(column(kThursday)));

  for (const auto& [id, event] : stored()) EXPECT_EQ(localDateOf(event.startDate()), kThursday) << id;
  // Three events were written, but one undo takes the whole move back.
  EXPECT_EQ(undoSteps(), 1u);
  EXPECT_THAT(container.read(draggedEventIdsProvider), IsEmpty());
  EXPECT_EQ(column(kThursday)->shownTiles().size(), 3u);

  // Released over the header, outside every column: the tiles come back where they were.
  pressAndLift(tile(kThursday, "a"), QPoint(20, 10));
  // The pointer passes over another column first, so this drag has already entered a place to drop
  // before it is released elsewhere.
  moveTo(centreInFrame(column(kMonday)));
  // One tile was pressed and all three are gone from view, because the first drop left them
  // selected.
  EXPECT_EQ(column(kThursday)->shownTiles().size(), 0u);
  releaseAt(centreInFrame(page().header()));
  EXPECT_THAT(container.read(draggedEventIdsProvider), IsEmpty());
  EXPECT_EQ(column(kThursday)->shownTiles().size(), 3u);
  EXPECT_GT(tile(kThursday, "a")->height(), 0);
  // The box is read again, since tiles that look right do not prove that nothing was written; the
  // undo count must stay at 1 for the same reason.
  for (const auto& [id, event] : stored()) EXPECT_EQ(localDateOf(event.startDate()), kThursday) << id;
  EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(WeekPlanPageTest, TheGapOpensBelowATileWhoseCentreIsLessThanTwentyPixelsBelowTheFeedbacksTop) {
  container.notifier(weekStartProvider).set(atLocalTime(kMonday, 0, 0));
  storeEvents({eventAt("x", kMonday, 9, 0), eventAt("p", kThursday, 9, 0, std::nullopt, 1),
               eventAt("q", kThursday, 9, 0, std::nullopt, 2)});
  showPage();
  const QPoint grab(20, 10);
  // Measured before the drag, while no open gap has moved the tiles.
  const int centreOfP = centreInFrame(tile(kThursday, "p")).y();
  const int columnX = centreInFrame(column(kThursday)).x();
  pressAndLift(tile(kMonday, "x"), grab);
  // The feedback keeps the grab offset, so its top edge is the pointer minus that offset.
  moveTo({columnX, centreOfP - 25 + grab.y()});
  // The feedback's top is 25 px above the centre of p, which is not under 20, so p does not count
  // and the gap opens above it.
  EXPECT_EQ(column(kThursday)->dropIndex(), 0);
  EXPECT_TRUE(column(kThursday)->gapIndex() == 0);
  moveTo({columnX, centreOfP - 15 + grab.y()});
  // Now the distance is 15 px and p counts. The gap opened a moment ago has pushed p down on
  // screen, but it is taken off again, so p is still judged by the centre measured at the start.
  EXPECT_EQ(column(kThursday)->dropIndex(), 1);
  releaseAt({columnX, centreOfP - 15 + grab.y()});

  const std::map<std::string, Event> events = stored();
  EXPECT_EQ(localDateOf(events.at("x").startDate()), kThursday);
  // Index 1 puts x between p and q. The test compares the order alone and leaves the values open.
  EXPECT_LT(events.at("p").sortOrder(), events.at("x").sortOrder());
  EXPECT_LT(events.at("x").sortOrder(), events.at("q").sortOrder());
}

TEST_F(WeekPlanPageTest, StepsAcrossADaylightSavingChangeShowSevenConsecutiveDatesAndTheGridKeepsItsWidth) {
  testing::LocalZone zone("Europe/Berlin");
  container.notifier(weekStartProvider).set(atLocalTime({2026, 3, 23}, 0, 0));
  WeekPlanScreen& screen = showPage();
  // Reads the titles from the columns at the time of the call, so the same check serves after
  // every step.
  auto shownDates = [&] {
    std::vector<std::string> titles;
    for (DayColumn* day : screen.weekGrid()->columns()) titles.push_back(dayColumnTitle(day->inputs().day).toStdString());
    return titles;
  };
  EXPECT_THAT(shownDates(), ElementsAre("Mon 23", "Tue 24", "Wed 25", "Thu 26", "Fri 27", "Sat 28", "Sun 29"));
  // From 23 to 30 March the step crosses the change on the 29th; a week start an hour off midnight
  // could show up here as a wrong or repeated date.
  click(screen.nextButton());
  EXPECT_THAT(shownDates(), ElementsAre("Mon 30", "Tue 31", "Wed 1", "Thu 2", "Fri 3", "Sat 4", "Sun 5"));
  // The header takes the month of the Monday, 30 March, although five of the seven days are in
  // April.
  EXPECT_EQ(page().headerItem(), "March 2026");
  click(page().previousButton());
  click(page().previousButton());
  EXPECT_THAT(shownDates(), ElementsAre("Mon 16", "Tue 17", "Wed 18", "Thu 19", "Fri 20", "Sat 21", "Sun 22"));
  // One step forward and two back make minus one week. The selected day begins at today and not in
  // the week shown, so it ends seven days before today.
  EXPECT_EQ(localDateOf(container.read(selectedDayProvider)),
            addCalendarDays(localDateOf(DateTime::now()), -7)) << "the selected day steps along";

  click(page().todayButton());
  const CalendarDate today = localDateOf(DateTime::now());
  WeekGrid* grid = page().weekGrid();
  frame->resize(1400, 800);
  settle();
  const DayColumn* todays = grid->columnOf(today);
  ASSERT_NE(todays, nullptr);
  // Any column but today's will do for comparison: the first one, or the second if today is the
  // first.
  const DayColumn* other = grid->columns()[todays == grid->columns()[0] ? 1 : 0];
  // Today's column is half as wide again as another. The tolerance leaves room for rounding to
  // whole pixels.
  EXPECT_NEAR(double(todays->width()) / other->width(), 1.5, 0.02);
  EXPECT_EQ(grid->row()->width(), grid->scrollArea()->viewport()->width());
  testing::saveScreenshot(*frame, "weekplan_today_dark");

  // Now the viewport is narrower than the row may become. The row stops at kMinimumRowWidth and
  // scrolls sideways instead of squeezing its columns further.
  frame->resize(700 + 48, 800);
  settle();
  EXPECT_LT(grid->scrollArea()->viewport()->width(), WeekGrid::kMinimumRowWidth);
  EXPECT_EQ(grid->row()->width(), WeekGrid::kMinimumRowWidth);
  EXPECT_GT(grid->scrollArea()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(WeekPlanPageTest, DeadlineCardsShowOpenTasksOnTheirDayAndTheTileMenuPastesOnlyWithAFilledClipboard) {
  // The cards' colours depend on the real date, so this test works around today instead of the
  // fixed week.
  const DateTime now = DateTime::now();
  const CalendarDate today = localDateOf(now);
  const CalendarDate yesterday = addCalendarDays(today, -1);
  boardsBox().put(testing::boardWithColumns("b", {"todo"}));
  Task::Fields late = testing::card("late", "b", "todo").fields();
  late.title = "Tax return";
  late.deadline = atLocalTime(yesterday, 17, 0);
  Task::Fields done = testing::card("done", "b", "todo").fields();
  done.deadline = atLocalTime(yesterday, 9, 0);
  // Due on the same day as the late task, so its completion is the one thing that can keep its
  // card away.
  done.completedAt = now;
  Task::Fields dueToday = testing::card("today", "b", "todo").fields();
  dueToday.title = "Call back";
  // The last minute of today keeps this task due today and not overdue at whatever hour the test
  // runs.
  dueToday.deadline = atLocalTime(today, 23, 59);
  for (const Task::Fields& fields : {late, done, dueToday}) tasksBox().put(Task(fields));
  container.notifier(tasksProvider).reloadTasks();
  container.notifier(weekStartProvider).set(mondayOf(atLocalTime(yesterday, 12, 0)));
  storeEvents({eventAt("e", yesterday, 9, 0, "09:00"), eventAt("f", yesterday, 10, 0)});
  showPage();

  const std::vector<DeadlineCard*> cards = column(yesterday)->deadlineCards();
  ASSERT_EQ(cards.size(), 1u) << "the completed task shows no card";
  EXPECT_EQ(cards[0]->task().id(), "late");
  EXPECT_EQ(cards[0]->cardColor(), kDeadlineRed);
  EXPECT_TRUE(cards[0]->showsOverdue());
  // On a Monday, yesterday is the Sunday of the week before, and today has no column in the week
  // shown.
  if (DayColumn* todays = column(today)) {
    ASSERT_EQ(todays->deadlineCards().size(), 1u);
    EXPECT_EQ(todays->deadlineCards()[0]->cardColor(), kDeadlineAmber);
    EXPECT_FALSE(todays->deadlineCards()[0]->showsOverdue());
  }
  click(tile(yesterday, "e"));
  testing::saveScreenshot(*frame, "weekplan_week_dark");
  testing::useBundledTheme("hell");
  frame->update();
  settle();
  testing::saveScreenshot(*frame, "weekplan_week_light");
  // Back to the dark preset before the menu opens, since its pixels are examined for red below.
  testing::useBundledTheme("dunkel");

  EventTile* tileE = tile(yesterday, "e");
  // Finds an entry by the action's data and not by its text, so "pin" can read "Pin (weekly)". It
  // gives null without a menu or such an entry, and searches anew on each call because the menu is
  // opened twice.
  auto menuEntry = [&](const char* value) -> QAction* {
    QMenu* menu = frame->findChild<QMenu*>("eventMenu");
    if (!menu) return nullptr;
    for (QAction* action : menu->actions()) {
      if (action->data().toString() == value) return action;
    }
    return nullptr;
  };
  // The call returns with the menu still open, so its entries can be inspected and triggered from
  // here.
  tileE->showEventMenu(tileE->mapToGlobal(QPoint(10, 10)));
  ASSERT_NE(menuEntry("paste"), nullptr);
  {
    // "Delete" is red in its text, right of the icon, not only in its icon.
    QMenu* menu = frame->findChild<QMenu*>("eventMenu");
    ASSERT_NE(menuEntry("delete"), nullptr);
    const QImage shot = menu->grab().toImage();
    // Cutting 34 px off the left leaves the icon out of the count.
    const QRect text = menu->actionGeometry(menuEntry("delete")).adjusted(34, 0, 0, 0);
    int redPixels = 0;
    for (int y = text.top(); y <= text.bottom(); ++y) {
      for (int x = text.left(); x <= text.right(); ++x) {
        // On a high-density screen the grabbed image has more pixels than the menu has units, so
        // the position is scaled by the ratio.
        const QColor c = shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio());
        // The limits are loose because the edges of letters are blended with the background.
        if (c.red() > 150 && c.green() < 110 && c.blue() < 110) ++redPixels;
      }
    }
    EXPECT_GT(redPixels, 10);
  }
  EXPECT_FALSE(menuEntry("paste")->isEnabled());
  EXPECT_EQ(menuEntry("pin")->text(), "Pin (weekly)");
  menuEntry("copy")->trigger();
  // Triggering an action in code does not close its menu, so this is done by hand before the next
  // one is opened under the same name.
  frame->findChild<QMenu*>("eventMenu")->close();
  settle();
  ASSERT_EQ(container.read(eventClipboardProvider).size(), 1u);
  ASSERT_NE(currentToast(frame.get()), nullptr);
  EXPECT_EQ(currentToast(frame.get())->text(), "Event copied");
  EXPECT_EQ(currentToast(frame.get())->width(), 200);

  EventTile* tileF = tile(yesterday, "f");
  tileF->showEventMenu(tileF->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(menuEntry("paste")->isEnabled());
  menuEntry("paste")->trigger();
  frame->findChild<QMenu*>("eventMenu")->close();
  settle();
  // Two events and the pasted copy.
  EXPECT_EQ(stored().size(), 3u);
  EXPECT_EQ(column(yesterday)->shownTiles().size(), 3u);
  // The one step is the paste; copying changes no event and records nothing.
  EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(WeekPlanPageTest, TheDialogSavesABlankTitleWithTheFirstCategoryAndCancellingLeavesNoUndoStep) {
  container.notifier(weekStartProvider).set(atLocalTime(kMonday, 0, 0));
  WeekPlanScreen& screen = showPage();
  container.read(categoriesProvider);  // the holder seeds the defaults right after its first read
  settle();
  // A copy of the list, which the loop further down relies on: it deletes the categories from the
  // provider while walking through this one.
  const std::vector<Category> categories = container.read(categoriesProvider);
  ASSERT_FALSE(categories.empty()) << "a new profile has the default categories";

  QWidget* content = column(kThursday)->contentArea();
  QTest::mouseDClick(content, Qt::LeftButton, {}, QPoint(content->width() / 2, content->height() / 2));
  settle();
  EventDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->saveButton()->text(), "save event");
  EXPECT_EQ(dialog->state().category, categories.front().id()) << "selected after the first frame";
  // A new event's title has the caret, so typing names it at once.
  EXPECT_TRUE(dialog->titleField()->hasFocus());
  // The key goes to the window and not to the field, so Qt hands it to whichever widget has the
  // focus, and the check fails if that is not the title.
  QTest::keyClick(frame->windowHandle(), Qt::Key_R);
  EXPECT_EQ(dialog->titleField()->text(), "r");
  testing::saveScreenshot(*frame, "weekplan_event_dialog");
  dialog->titleField()->setText(" ");
  click(dialog->saveButton());
  ASSERT_EQ(openDialog(), nullptr);
  ASSERT_EQ(stored().size(), 1u);
  const Event saved = stored().begin()->second;
  EXPECT_EQ(saved.title(), " ");
  EXPECT_FALSE(saved.startTime().has_value());
  // The double click was halfway down the column, yet the event starts at midnight without a time:
  // the place clicked chooses the day and nothing more.
  EXPECT_EQ(saved.startDate(), atLocalTime(kThursday, 0, 0));
  EXPECT_EQ(saved.endDate(), saved.startDate());
  EXPECT_EQ(saved.category(), categories.front().id());
  EXPECT_EQ(undoSteps(), 1u);

  // The add button is the second way to a new event, used here to show that a typed title alone
  // writes nothing.
  click(column(kMonday)->addButton());
  ASSERT_NE(openDialog(), nullptr);
  openDialog()->titleField()->setText("Kept back");
  click(openDialog()->cancelButton());
  EXPECT_EQ(openDialog(), nullptr);
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_EQ(undoSteps(), 1u) << "a dialog that changed nothing leaves no step";

  for (const Category& category : categories) container.notifier(categoriesProvider).deleteCategory(category.id());
  EventDialog* bare = openEventDialog(&screen, container, std::nullopt, atLocalTime(kMonday, 0, 0));
  settle();
  // With no categories left there is nothing to select by default, so the state stays empty and
  // the save falls back to "personal".
  EXPECT_FALSE(bare->state().category.has_value());
  bare->titleField()->setText("Walk");
  click(bare->saveButton());
  const std::map<std::string, Event> all = stored();
  // The new event's id is not known here, so it is looked up by its title.
  const auto walk = std::find_if(all.begin(), all.end(), [](const auto& e) { return e.second.title() == "Walk"; });
  ASSERT_NE(walk, all.end());
  EXPECT_EQ(walk->second.category(), "personal");
}

TEST_F(WeekPlanPageTest, ThePinGlidesToItsNewLookThePinIsSavedAndTheCardCastsShadowsOnLightPresets) {
  // The shadow is tested on a light preset, so the theme is switched before the page is built.
  testing::useBundledTheme("hell");
  container.notifier(weekStartProvider).set(atLocalTime(kMonday, 0, 0));
  showPage();
  click(column(kMonday)->addButton());
  EventDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(PanelShadow::of(*dialog), nullptr);
  EXPECT_EQ(PanelShadow::of(*dialog)->boxRect().size(), dialog->size());
  const QRect box = PanelShadow::of(*dialog)->boxRect();
  QWidget* shadow = PanelShadow::of(*dialog)->painterWidget();
  QImage pixels(shadow->size(), QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  // Only child widgets are drawn, without the window background, into an image that starts out
  // transparent. Any alpha found 12 px below the box therefore comes from the shadow.
  shadow->render(&pixels, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_GT(qAlpha(pixels.pixel(box.center().x(), box.bottom() + 12)), 0);

  PinToggle* pin = dialog->pinButton();
  EXPECT_EQ(pin->toolTip(), "Pin (repeat every week)");
  // Not the click helper, because its settle would finish the animation before it can be observed.
  QTest::mouseClick(pin, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(pin->isPinned());
  EXPECT_EQ(pin->toolTip(), QString::fromUtf8("Pinned \u2013 appears every week"));
  EXPECT_TRUE(pin->isAnimating()) << "the look changes over 150 ms, not at once";
  // The state has changed already, while the drawn look is still on its way from 0 to 1.
  EXPECT_LT(pin->pinnedness(), 1.0);
  settle();
  // Finishing the animations must land on exactly 1, the value at which the colours below are
  // those of the pinned look.
  EXPECT_EQ(pin->pinnedness(), 1.0);
  const ThemePreset& preset = paletteOf().preset;
  // rgb() leaves out the alpha, so the comparison is of the colour alone.
  EXPECT_EQ(pin->colorsShown().glyph.rgb(), preset.text.rgb());
  EXPECT_EQ(pin->colorsShown().border.rgb(), preset.textSecondary.rgb());
  testing::saveScreenshot(*frame, "weekplan_event_dialog_light_pinned");

  dialog->titleField()->setText("Standup");
  click(dialog->saveButton());
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_TRUE(stored().begin()->second.isPinned());
}

// Both text fields of the dialog mark the focus with the accent border, as every other field.
TEST_F(WeekPlanPageTest, TheEventDialogsTextFieldsTakeTheAccentBorderWithTheFocus) {
  WeekPlanScreen& screen = showPage();
  QPointer<EventDialog> dialog = openEventDialog(&screen, container, std::nullopt, atLocalTime({2026, 3, 2}, 0, 0));
  settle();
  const QColor accent = resolveAccentColor(paletteOf());
  // Counts the pixels whose red, green and blue differences from the accent add up to less than
  // 40, which allows for blended edges.
  const auto accentPixels = [&](QLineEdit* field) {
    const QImage shot = field->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) + std::abs(c.blue() - accent.blue()) < 40) ++n;
      }
    }
    return n;
  };
  for (QLineEdit* field : {dialog->titleField(), dialog->newCategoryField()}) {
    SCOPED_TRACE(field->placeholderText().toStdString());
    field->setFocus(Qt::TabFocusReason);
    settle();
    // A border runs along the top and the bottom, so one field width of accent pixels is easily
    // reached by it but not by a caret.
    EXPECT_GE(accentPixels(field), field->width()) << "the focused field";
  }
  // The loop ended on the category field, so the title has lost the focus and its border must have
  // lost the accent; a few similar pixels are tolerated.
  EXPECT_LT(accentPixels(dialog->titleField()), 8) << "the title field without the focus";
}

// Enter in the new category's field adds the category; Enter in the title saves the event.
TEST_F(WeekPlanPageTest, EnterInTheEventDialogsFieldsAddsTheCategoryAndSavesTheEvent) {
  WeekPlanScreen& screen = showPage();
  QPointer<EventDialog> dialog = openEventDialog(&screen, container, std::nullopt, atLocalTime({2026, 3, 2}, 0, 0));
  settle();
  // The chips are made anew with every change; the old ones go at the next turn.
  const auto chipCount = [&] {
    // Processing events from a test does not reliably carry out deleteLater, so the pending
    // deletions are forced here. Otherwise replaced chips would be counted along with the new
    // ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog->findChildren<CategoryChip*>().size();
  };
  const std::size_t chips = chipCount();
  dialog->newCategoryField()->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(dialog->newCategoryField(), "Garden");
  QTest::keyClick(dialog->newCategoryField(), Qt::Key_Return);
  settle();
  EXPECT_EQ(chipCount(), chips + 1) << "the category is added";
  // The Return belongs to the category field and must not set off the dialog's save as well.
  EXPECT_TRUE(stored().empty()) << "no event yet";
  // The keys are sent to the title directly, so the focus need not be moved first.
  QTest::keyClicks(dialog->titleField(), "Dentist");
  QTest::keyClick(dialog->titleField(), Qt::Key_Return);
  settle();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored().begin()->second.title(), "Dentist");
  // After the save the dialog may be hidden or already deleted; the QPointer turns null in the
  // second case, so both are accepted.
  EXPECT_TRUE(!dialog || !dialog->isVisible());
}

}  // namespace
}  // namespace velmora
