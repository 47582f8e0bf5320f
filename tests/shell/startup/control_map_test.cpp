// The control map that the journeys find their controls by: what it lists, where, and when it
// is written at all.
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/shell/startup/views/control_map.h"
#include "tests/support/scoped_environment.h"

namespace velmora {
namespace {

// A row has the same eight tab-separated fields as this line; a missing name or text leaves its
// field empty.
const QString kHeader = QStringLiteral("# object name\taccessible name\ttext\trectangle\tshown\tfocus\tenabled\tclass\n");

TEST(ControlMapTest, ListsShownNamedWidgetsInWindowCoordinatesClippedByTheirParents) {
  QWidget window;
  window.resize(400, 300);
  auto* box = new QWidget(&window);
  box->setObjectName("box");
  box->setGeometry(50, 40, 200, 100);
  auto* save = new QPushButton("&Save", box);
  save->setGeometry(10, 20, 80, 30);
  save->setEnabled(false);
  auto* half = new QWidget(box);
  // A tab inside a name would shift the fields after it, so the row expected below has a space
  // there.
  half->setAccessibleName("Half\tout");
  // Reaches past the box of 200 by 100: only 200 - 180 = 20 by 100 - 80 = 20 px of it are inside.
  half->setGeometry(180, 80, 60, 40);
  auto* hidden = new QWidget(box);
  hidden->setObjectName("hidden");
  hidden->hide();
  // Not hidden by a call of its own; it stays out of the map because its parent is hidden.
  auto* underHidden = new QWidget(hidden);
  underHidden->setObjectName("underHidden");
  auto* outside = new QWidget(box);
  outside->setObjectName("outside");
  // Starts 10 px beyond the box's right edge, so clipping leaves nothing to list.
  outside->setGeometry(210, 0, 20, 20);
  auto* unnamed = new QWidget(box);
  unnamed->setGeometry(0, 0, 10, 10);
  auto* internal = new QWidget(box);
  // Has an object name and a place inside the box, yet the expected map has no row for this qt_
  // name.
  internal->setObjectName("qt_internal");
  internal->setGeometry(0, 0, 10, 10);
  window.show();

  // Places count from the window even though the box is passed in: the button at 10, 20 inside a
  // box at 50, 40 is at 60, 60. The first rectangle is the whole widget, the second the part its
  // parents leave visible.
  EXPECT_EQ(describeControls(*box).toStdString(),
            (kHeader + "box\t\t\t50 40 200 100\t50 40 200 100\t0\t1\tQWidget\n" +
             "\t\tSave\t60 60 80 30\t60 60 80 30\t0\t0\tQPushButton\n" +
             "\tHalf out\t\t230 120 60 40\t230 120 20 20\t0\t1\tQWidget\n")
                .toStdString());
}

TEST(ControlMapTest, PlacesTheEntriesOfAnOpenMenuInTheMainWindowsCoordinates) {
  QWidget window;
  window.setGeometry(100, 100, 400, 300);
  window.show();
  QMenu menu(&window);
  menu.addAction("&Open");
  menu.addSeparator();
  menu.addAction("Close")->setEnabled(false);
  menu.popup(window.mapToGlobal(QPoint(20, 30)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

  const QString map = describeControls(window);
  // A menu is a window of its own, so its entries are brought into the main window's coordinates
  // by way of the screen's.
  const QPoint offset = menu.mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
  const QRect open = menu.actionGeometry(menu.actions()[0]).translated(offset);
  // Index 2, because the separator is an action too, at index 1; it gets no row.
  const QRect close = menu.actionGeometry(menu.actions()[2]).translated(offset);
  EXPECT_EQ(offset, QPoint(20, 30));
  const auto line = [](const char* text, QRect r, bool enabled) {
    const QString place = QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    return QStringLiteral("\t\t%1\t%2\t%2\t0\t%3\tQAction\n").arg(text, place, enabled ? "1" : "0");
  };
  // The window has neither name nor text, so it adds no row of its own.
  EXPECT_EQ(map.toStdString(), (kHeader + line("Open", open, true) + line("Close", close, false)).toStdString());
}

TEST(ControlMapTest, IsWrittenOnlyWhenTheVariableNamesAFile) {
  testing::ScopedEnvironment environment;
  environment.set(kControlMapVariable, std::nullopt);
  QWidget window;
  window.setObjectName("main");
  window.resize(200, 100);
  window.show();
  keepControlMapWhenAsked(&window);
  EXPECT_TRUE(window.findChildren<QTimer*>().empty()) << "nothing runs without the variable";

  QTemporaryDir folder;
  const QString path = folder.filePath("controls.tsv");
  environment.set(kControlMapVariable, path.toStdString());
  keepControlMapWhenAsked(&window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 2000));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Nothing in the window changed since the write, so a fresh description must match the file.
  EXPECT_EQ(file.readAll().toStdString(), describeControls(window).toStdString());
  file.close();
  // A change reaches the file on a later look.
  window.setObjectName("renamed");
  // Waiting keeps the event loop running, so a later write can happen. Each try opens the file
  // anew, and one that cannot open it counts as not yet.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    QFile again(path);
    return again.open(QIODevice::ReadOnly) && again.readAll().startsWith(kHeader.toUtf8() + "renamed\t");
  }, 2000));
}

}  // namespace
}  // namespace velmora
