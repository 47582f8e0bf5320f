/*
 * Empties a layout in each of the LeavingWidgets modes and checks what becomes of its widgets,
 * first at once and then after deferred deletions have run. The layout must end with no items in
 * every mode.
 */
#include "app/ui/widgets/layout_emptying.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace velmora {
namespace {

struct LeavingCase {
  const char* name;
  LeavingWidgets widgets;
  bool aliveAtOnce;
  bool aliveAfterTheLoop;
  bool visibleAtOnce;
};

class LayoutEmptyingTest : public ::testing::TestWithParam<LeavingCase> {};

// A widget straight in the layout and one in a row nested in it, as the rebuilt cards hold them.
TEST_P(LayoutEmptyingTest, EveryItemGoesAndTheWidgetsFareAsAsked) {
  const LeavingCase& c = GetParam();
  QWidget box;
  auto* column = new QVBoxLayout(&box);
  // A QPointer turns null when its object is deleted, so it can be asked safely after the layout
  // has been emptied.
  QPointer<QLabel> top = new QLabel("top");
  column->addWidget(top);
  auto* row = new QHBoxLayout;
  column->addLayout(row);
  QPointer<QLabel> inRow = new QLabel("in row");
  row->addWidget(inRow);
  // A spacer is an item with neither widget nor layout, and it has to go as well.
  column->addSpacing(8);
  box.show();

  emptyLayout(*column, c.widgets);

  EXPECT_EQ(column->count(), 0);
  for (const QPointer<QLabel>& label : {top, inRow}) {
    EXPECT_EQ(!label.isNull(), c.aliveAtOnce);
    if (label) {
      // In the DeletedLater case the labels still exist here but must already be hidden.
      EXPECT_EQ(label->isVisible(), c.visibleAtOnce);
    }
  }
  // No event loop runs in the test, so deletions requested with deleteLater are carried out by
  // this call.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(!top.isNull(), c.aliveAfterTheLoop);
  EXPECT_EQ(!inRow.isNull(), c.aliveAfterTheLoop);
}

INSTANTIATE_TEST_SUITE_P(Widgets, LayoutEmptyingTest,
                         ::testing::Values(LeavingCase{"Deleted", LeavingWidgets::deleted, false, false, false},
                                         LeavingCase{"DeletedLater", LeavingWidgets::deletedLater, true, false, false},
                                         LeavingCase{"Kept", LeavingWidgets::kept, true, true, true}),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
