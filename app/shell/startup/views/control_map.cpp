/*
 * Turns the widgets and menu entries now on screen into tab-separated text and, when asked, keeps
 * that text in a file. describeControls() walks the main window first and then the other visible
 * windows, with the helpers appending to one shared string. Each window's rectangles are shifted
 * by its offset from the main window, so they share one origin. keepControlMapWhenAsked() repeats
 * this on a timer and writes only when the text differs from what it last wrote.
 */
#include "app/shell/startup/views/control_map.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace velmora {

namespace {

constexpr int kControlMapLookMs = 150;

QString oneLine(QString text) {
  text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
  return text;
}

// A menu entry's or a button's text as it reads: "&Open" shows as "Open", "&&" as "&".
QString withoutMnemonic(QString text) {
  // Doubled ampersands are parked as character 1 before the single ones are removed: "Save &&
  // &Close" turns into "Save \x01 Close" and ends as "Save & Close".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove('&');
  text.replace(QChar(1), '&');
  return text;
}

QString rectangleText(const QRect& r) {
  return QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

struct ControlLine {
  QString objectName;
  QString accessibleName;
  QString text;
  QRect rectangle;
  QRect shown;
  bool focus;
  bool enabled;
  const char* className;
};

void appendLine(QString& map, const ControlLine& line) {
  map += oneLine(line.objectName) + '\t' + oneLine(line.accessibleName) + '\t' + oneLine(line.text) + '\t' +
         rectangleText(line.rectangle) + '\t' + rectangleText(line.shown) + '\t' + (line.focus ? '1' : '0') + '\t' +
         (line.enabled ? '1' : '0') + '\t' + QString::fromLatin1(line.className) + '\n';
}

// The widget's rectangle in its window, and the part of it that no parent clips away.
std::pair<QRect, QRect> placeInWindow(const QWidget& widget) {
  const QWidget* window = widget.window();
  const QRect rectangle(widget.mapTo(window, QPoint(0, 0)), widget.size());
  QRect shown = rectangle;
  // Cuts the rectangle by one ancestor after another up to the window: a widget 40 wide at left 90
  // in a parent 100 wide keeps a shown width of 10. For the window itself the loop does not run,
  // so both rectangles are equal.
  for (const QWidget* parent = &widget; parent != window && !shown.isEmpty();) {
    parent = parent->parentWidget();
    shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
  }
  return {rectangle, shown};
}

void describeWidgetTree(QString& map, const QWidget& widget, QPoint windowOffset) {
  const QString objectName = widget.objectName();
  // Qt gives its own inner parts such names; the name is left blank, but an accessible name or a
  // text still earns the part a line.
  const bool internal = objectName.startsWith(QStringLiteral("qt_"));
  const auto* button = qobject_cast<const QAbstractButton*>(&widget);
  const QString text = button != nullptr ? withoutMnemonic(button->text()) : QString();
  const auto [rectangle, shown] = placeInWindow(widget);
  if (shown.isEmpty()) return;  // nothing of it, nor of its children, is on screen
  if ((!objectName.isEmpty() && !internal) || !widget.accessibleName().isEmpty() || !text.isEmpty()) {
    appendLine(map, {internal ? QString() : objectName, widget.accessibleName(), text, rectangle.translated(windowOffset),
                     shown.translated(windowOffset), widget.hasFocus(), widget.isEnabled(), widget.metaObject()->className()});
  }
  for (const QObject* child : widget.children()) {
    const auto* part = qobject_cast<const QWidget*>(child);
    // Child windows, such as a menu with a parent, are skipped here because describeControls()
    // walks them as top-level windows.
    if (part != nullptr && !part->isWindow() && part->isVisible()) describeWidgetTree(map, *part, windowOffset);
  }
}

void describeMenuEntries(QString& map, const QMenu& menu, QPoint windowOffset) {
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QRect entry = menu.actionGeometry(const_cast<QAction*>(action));
    // An entry that lies outside the menu's own area, as in a menu that scrolls, is cut down or
    // left out.
    const QRect shown = entry & menu.rect();
    if (shown.isEmpty()) continue;
    appendLine(map, {action->objectName(), QString(), withoutMnemonic(action->text()), entry.translated(windowOffset),
                     shown.translated(windowOffset), menu.activeAction() == action, action->isEnabled(), "QAction"});
  }
}

}  // namespace

QString describeControls(const QWidget& mainWindow) {
  const QWidget* main = mainWindow.window();
  // The main window first; the others (menus, tool tips) in the order they were made.
  std::vector<QWidget*> windows;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != main && window->isVisible()) windows.push_back(window);
  }
  std::sort(windows.begin(), windows.end(), [](const QWidget* a, const QWidget* b) {
    return a->internalWinId() < b->internalWinId();
  });
  QString map = QStringLiteral("# object name\taccessible name\ttext\trectangle\tshown\tfocus\tenabled\tclass\n");
  if (main->isVisible()) describeWidgetTree(map, *main, QPoint(0, 0));
  const QPoint mainOrigin = main->mapToGlobal(QPoint(0, 0));
  for (const QWidget* window : windows) {
    // With the main window at 100,50 on the screen and a menu at 130,90 the offset is 30,40; it is
    // negative for a window further left or up.
    const QPoint offset = window->mapToGlobal(QPoint(0, 0)) - mainOrigin;
    describeWidgetTree(map, *window, offset);
    if (const auto* menu = qobject_cast<const QMenu*>(window)) describeMenuEntries(map, *menu, offset);
  }
  return map;
}

void keepControlMapWhenAsked(QWidget* mainWindow) {
  const QString path = qEnvironmentVariable(kControlMapVariable);
  if (path.isEmpty() || mainWindow == nullptr) return;
  // Shared, because the lambda's own captures are const and the last written text must survive
  // from one look to the next.
  auto written = std::make_shared<QString>();
  const auto look = [mainWindow, path, written] {
    QString now = describeControls(*mainWindow);
    if (now == *written) return;
    // A reader sees the old map or the new one, never half of one.
    QSaveFile file(path);
    // After a failure the remembered text stays as it was, so the next look tries again even if
    // nothing has changed since.
    if (!file.open(QIODevice::WriteOnly) || file.write(now.toUtf8()) < 0 || !file.commit()) return;
    *written = std::move(now);
  };
  // As a child of the main window the timer dies with it, so the captured pointer is not used
  // after the window is gone.
  auto* timer = new QTimer(mainWindow);
  timer->setInterval(kControlMapLookMs);
  QObject::connect(timer, &QTimer::timeout, mainWindow, look);
  timer->start();
}

}  // namespace velmora
