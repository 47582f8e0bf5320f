// Images dropped, pasted and chosen, the canvas clipboard and the slash commands on a real
// profile, with the engine's own file-drop and clipboard plug-ins behind the channels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include "app/model/boards/board_list_notifier.h"
#include "app/model/boards/task_list_notifier.h"
#include "app/model/canvas/mind_map_nodes_notifier.h"
#include "app/canvas/nodes/node_image_store.h"
#include "app/canvas/nodes/views/link_text.h"
#include "app/canvas/nodes/views/node_image.h"
#include "app/canvas/nodes/views/node_label_editor.h"
#include "app/canvas/nodes/views/node_view.h"
#include "app/canvas/screen/brainstorm_canvas_state.h"
#include "app/canvas/screen/views/brainstorm_canvas.h"
#include "app/canvas/screen/views/canvas_view.h"
#include "app/canvas/screen/views/drop_overlay.h"
#include "app/ui/theme/application_theme.h"
#include "engine/engine_core.h"
#include "engine/plugins/native_plugins.h"
#include "tests/canvas/screen/canvas_screen_test_support.h"
#include "tests/support/screenshot.h"
#include "tests/support/answered_file_chooser.h"
#include "tests/ui/theme/theme_test_support.h"

namespace velmora {
namespace {

using ::testing::ElementsAre;

// Runs several rounds of the event loop, since a handled event may post further ones. It does not
// wait for worker threads or timers.
void settle() {
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// Encodes into memory, so a test can hand picture bytes to the image store without a file of its
// own.
QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QImage filled(int width, int height, QColor color) {
  // A format without alpha, so a pixel read back from a screenshot can be compared with exactly
  // this colour.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// The page inside the engine's view, as the runner shows it.
class CanvasNodeContentTest : public testing::CanvasProfileTest {
 protected:
  static void SetUpTestSuite() { testing::useBundledTheme(); }

  void SetUp() override {
    CanvasProfileTest::SetUp();
    // The plug-ins and the app engine have to be in place before a test builds the page, which
    // reaches file drops and the clipboard through them.
    engine::registerNativePlugins(core);
    engine::setAppEngine(&core);
    // The clipboard belongs to the whole process, so an image left there by an earlier test would
    // otherwise be pasted in this one.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    // Deletes the page together with its host while the engine is still set; the pointer to the
    // engine is cleared only after the remaining events have run.
    host.reset();
    settle();
    engine::setAppEngine(nullptr);
    CanvasProfileTest::TearDown();
  }

  // Stores and selects the brainstorm "b" and then builds the page. Nodes a test has put before
  // this call are on the canvas from the start. The host owns the page.
  BrainstormCanvas& showPage() {
    putBrainstorm("b");
    select("b");
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    page = new BrainstormCanvas(container, QStringLiteral(VELMORA_TEST_DATA_DIR), host.get());
    layout->addWidget(page);
    host->resize(900, 600);
    host->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    settle();
    return *page;
  }
  // The file name and the format are independent, so the caller has to pass a format that fits the
  // extension.
  std::string writeImage(const std::string& name, int width, int height, const char* format = "PNG") {
    const std::string path = dataFolder.file(name);
    EXPECT_TRUE(filled(width, height, Qt::darkCyan).save(QString::fromStdString(path), format));
    return path;
  }
  // Reads the in-memory list, so it counts nodes of the given brainstorm as soon as the page knows
  // them.
  std::vector<MindMapNode> nodesOf(const std::string& brainstormId = "b") {
    std::vector<MindMapNode> nodes;
    for (const MindMapNode& node : container.read(nodesProvider)) {
      if (node.mindmapId() == brainstormId) nodes.push_back(node);
    }
    return nodes;
  }
  // Sends the drag and the drop to the engine's view, where the plug-in watches.
  void dropOnHost(const std::vector<std::string>& paths, QPointF at) {
    QMimeData files;
    QList<QUrl> urls;
    for (const std::string& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    files.setUrls(urls);
    // The enter event has to precede the drop, as it would in a real drag. Both are delivered
    // synchronously, so the file list on the stack outlives them.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host.get(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host.get(), &drop);
  }
  void waitForNodes(std::size_t count) {
    // Waits for at least this many nodes. A surplus does not fail here, which is why the tests
    // check the exact number afterwards.
    EXPECT_TRUE(QTest::qWaitFor([&] { return nodesOf().size() >= count; }, 3000)) << "nodes: " << nodesOf().size();
    settle();
  }
  // A copy whose clipboard steps have all answered.
  void copySelection() {
    page->clipboard().copySelection();
    QTest::qWait(50);
    settle();
  }
  void paste() {
    // Returns once the number of nodes has grown, or after a second. Running out of time is not an
    // error here, so the caller has to check what was pasted.
    const std::size_t before = nodesOf().size();
    page->clipboard().pasteClipboard();
    static_cast<void>(QTest::qWaitFor([&] { return nodesOf().size() > before; }, 1000));
    settle();
  }
  // The image files are read on worker threads; their results reach this thread's loop.
  static void finishBackgroundReads() {
    // Waiting for the pool alone would not be enough: the results are delivered through the event
    // loop, which settle() runs.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    settle();
  }
  static qsizetype cacheFileCount() { return QDir(nodeImageFolder()).entryList(QDir::Files).size(); }

  // Must stay declared before the engine core, whose initialiser takes this pointer; members are
  // initialised in the order of their declaration.
  std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
  engine::EngineCore core{engine::Project{}, host.get()};
  BrainstormCanvas* page = nullptr;
};

TEST(CanvasImageImportTest, ImageNodesTakeTheirShapeFromThePicture) {
  // The width goes to 320 unless the height would then exceed 360. A picture of 1600 × 400 is
  // scaled by 0.2 to 320 × 80, one of 400 × 1600 by 0.225 to 90 × 360. A missing or zero size
  // gives the fallback of 240 × 180 and avoids a division by zero.
  const std::pair<QSize, QSizeF> rows[] = {
      {{1600, 400}, {320, 80}}, {{400, 1600}, {90, 360}}, {{500, 500}, {320, 320}},
      {{}, {240, 180}},          {{0, 10}, {240, 180}},
  };
  for (const auto& [pixels, size] : rows) EXPECT_EQ(CanvasImageImport::imageNodeSize(pixels), size) << pixels.width();
  // Case does not matter, and the last extension decides, so image.png.bak is refused.
  EXPECT_TRUE(CanvasImageImport::isImageFileName("Photo.JPG"));
  EXPECT_TRUE(CanvasImageImport::isImageFileName("a.heif"));
  EXPECT_FALSE(CanvasImageImport::isImageFileName("notes.txt"));
  EXPECT_FALSE(CanvasImageImport::isImageFileName("image.png.bak"));
  // Both kinds of separator count on every platform, because a path may come from another system.
  EXPECT_EQ(CanvasImageImport::fileNameOf("C:\\pics\\a.png"), "a.png");
  EXPECT_EQ(CanvasImageImport::fileNameOf("/home/me/b.gif"), "b.gif");
}

TEST_F(CanvasNodeContentTest, DroppedImagesBecomeNodesAlongTheDiagonalAndAreStoredOnce) {
  BrainstormCanvas& p = showPage();
  // Hovering files over the canvas shows the drop overlay; leaving hides it.
  QMimeData files;
  // The file need not exist: the overlay reacts to the hovering of files, before anything is read.
  files.setUrls({QUrl::fromLocalFile("/tmp/x.png")});
  QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(host.get(), &enter);
  settle();
  EXPECT_TRUE(p.state().pointer().fileDragOver());
  EXPECT_TRUE(p.dropOverlay()->isVisible());
  testing::saveScreenshot(p, "canvas_drop_overlay");
  QDragLeaveEvent leave;
  QApplication::sendEvent(host.get(), &leave);
  settle();
  EXPECT_FALSE(p.state().pointer().fileDragOver());
  EXPECT_FALSE(p.dropOverlay()->isVisible());

  const std::string text = dataFolder.file("notes.txt");
  testing::writeFile(text, "hello");
  const std::string wide = writeImage("WIDE.PNG", 1600, 400);
  const std::string other = writeImage("other.png", 10, 10);
  const std::string tall = writeImage("tall.jpg", 400, 1600, "JPG");
  // A text file, three pictures of which two are the same file, and a path without a file. Three
  // nodes are expected.
  dropOnHost({text, wide, tall, wide, dataFolder.file("gone.png")}, QPointF(300, 200));
  waitForNodes(3);
  std::vector<MindMapNode> nodes = nodesOf();
  ASSERT_EQ(nodes.size(), 3u);
  // The list's order is not relied on. Sorting by the centre works because each further picture is
  // placed more to the right, whereas the left edges would mix up pictures of different widths.
  std::sort(nodes.begin(), nodes.end(), [](const MindMapNode& a, const MindMapNode& b) {
    return a.x() + a.width() / 2 < b.x() + b.width() / 2;
  });
  EXPECT_FALSE(p.state().pointer().fileDragOver());
  // Centres in viewport pixels, each 24 px right of and below the one before. The text file comes
  // first in the drop, yet the first picture lies exactly at the drop point, so a skipped file
  // uses up no step.
  const std::pair<QSizeF, QPointF> placed[] = {
      {{320, 80}, {300, 200}}, {{90, 360}, {324, 224}}, {{320, 80}, {348, 248}}};
  std::set<std::string> paths;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(i);
    const MindMapNode& node = nodes[i];
    EXPECT_EQ(QSizeF(node.width(), node.height()), placed[i].first);
    // The centres were given on the screen, so they are mapped to canvas units before the
    // comparison.
    EXPECT_EQ(QPointF(node.x() + node.width() / 2, node.y() + node.height() / 2), p.state().toCanvas(placed[i].second));
    EXPECT_EQ(node.colorIndex(), -1);
    EXPECT_EQ(node.label(), "");
    paths.insert(*node.imagePath());
  }
  EXPECT_EQ(*nodes[0].imagePath(), *nodes[2].imagePath());
  // The source was called WIDE.PNG, so the extension is stored in lower case.
  EXPECT_TRUE(nodes[0].imagePath()->ends_with(".png"));
  EXPECT_TRUE(nodes[1].imagePath()->ends_with(".jpg"));
  EXPECT_EQ(cacheFileCount(), 2) << "the same picture is stored once";
  // Only the last of the dropped pictures ends up selected.
  EXPECT_EQ(p.state().selection().ids(), std::set<std::string>{nodes[2].id()});

  // A drop outside the canvas area (here: below it) is not the canvas's.
  host->resize(900, 700);
  // The page keeps 600 of the host's 700 px, which leaves a strip below it that belongs to the
  // host alone.
  page->setFixedHeight(600);
  settle();
  dropOnHost({wide}, QPointF(300, 690));
  QTest::qWait(50);
  settle();
  EXPECT_EQ(nodesOf().size(), 3u);

  becomeViewer();
  // Uses a picture that was not dropped before. With one already stored, the number of files would
  // stay at 2 even if the viewer's drop had been written.
  dropOnHost({other}, QPointF(300, 200));
  QTest::qWait(50);
  settle();
  EXPECT_EQ(nodesOf().size(), 3u) << "a viewer's drop adds nothing";
  EXPECT_EQ(cacheFileCount(), 2) << "nor stores anything";
}

TEST_F(CanvasNodeContentTest, PastedCopiesKeepTheirConnectionsAmongThemselvesOnly) {
  putNode("a", "b", 100, 50);
  putNode("c", "b", 400, 300);
  // One connection leads to a node that is copied along, one to a node that stays behind, and one
  // cannot be parsed. Only the first may appear in the copy. The fill 4 marks a, so its copy can
  // be told apart later.
  nodesBox().put(storedNode("a")->copyWith({.connections = std::vector<std::string>{"bnode:right:left:5", "c:bottom:top", "bad"},
                                            .fillColorIndex = 4}));
  putNode("bnode", "b", 300, 50);
  putBrainstorm("elsewhere");
  putNode("stale", "elsewhere", 0, 0);
  BrainstormCanvas& p = showPage();

  // An id still selected from another brainstorm is not copied along.
  p.state().selection().select({"a", "bnode", "stale"});
  copySelection();
  EXPECT_EQ(p.state().selection().copiedNodes().size(), 2u);
  p.state().pointer().moveTo(QPointF(-5, 10));  // outside the view: the copies are centred in it
  paste();
  std::vector<MindMapNode> nodes = nodesOf();
  ASSERT_EQ(nodes.size(), 5u);
  // A paste selects what it created, so the selection names the new nodes.
  const std::set<std::string> firstPaste = p.state().selection().ids();
  ASSERT_EQ(firstPaste.size(), 2u);
  std::optional<MindMapNode> copyA;
  std::optional<MindMapNode> copyB;
  for (const MindMapNode& node : nodes) {
    if (!firstPaste.contains(node.id())) continue;
    (node.fields().fillColorIndex == 4 ? copyA : copyB) = node;
  }
  ASSERT_TRUE(copyA && copyB);
  // The target is the new id of the other copy, while the sides and the fourth part are kept.
  EXPECT_THAT(copyA->fields().connections, ElementsAre(copyB->id() + ":right:left:5"));
  EXPECT_TRUE(copyA->connectedTo().empty());
  EXPECT_FALSE(copyA->parentId());
  EXPECT_EQ(copyB->x() - copyA->x(), 200) << "offsets inside the group stay";
  const QPointF centre = p.state().toCanvas(QPointF(p.state().view().canvasSize().width() / 2, p.state().view().canvasSize().height() / 2));
  // The centre of the box around both copies: from the left edge of the first to the right edge of
  // the second, 140 wide, and 60 high since both share a row.
  EXPECT_EQ(QPointF((copyA->x() + copyB->x() + 140) / 2, (copyA->y() + 60 + copyA->y()) / 2), centre);
  // The connections of the original must not be rewritten to the new ids.
  EXPECT_THAT(storedNode("a")->fields().connections, ElementsAre("bnode:right:left:5", "c:bottom:top", "bad"));

  paste();
  EXPECT_EQ(nodesOf().size(), 7u);
  EXPECT_EQ(p.state().selection().ids().size(), 2u);
  EXPECT_NE(p.state().selection().ids(), firstPaste) << "each paste makes new ids";

  // Copying B alone leaves its copy unconnected.
  p.state().selection().select({"bnode"});
  // Replaces the two remembered nodes by one; the count of 1 after the duplicate below relies on
  // this.
  copySelection();
  paste();
  ASSERT_EQ(p.state().selection().ids().size(), 1u);
  const std::string lone = *p.state().selection().ids().begin();
  for (const MindMapNode& node : nodesOf()) {
    if (node.id() == lone) {
      EXPECT_TRUE(node.fields().connections.empty());
    }
  }

  // Duplicate: 30 units right of and below the selection; the clipboard is untouched.
  p.state().selection().select({"a", "bnode"});
  const std::size_t before = nodesOf().size();
  p.keyHandler().runCanvasCommand("brainstorm.duplicate", "b");
  settle();
  ASSERT_EQ(nodesOf().size(), before + 2);
  // Starts far beyond any position in the test, so the first selected node sets both values.
  double left = 1e9;
  double top = 1e9;
  for (const MindMapNode& node : nodesOf()) {
    if (!p.state().selection().ids().contains(node.id())) continue;
    left = std::min(left, node.x());
    top = std::min(top, node.y());
  }
  // The selection's top left corner is (100, 50), and adding 30 to both gives (130, 80).
  EXPECT_EQ(QPointF(left, top), QPointF(130, 80));
  EXPECT_EQ(p.state().selection().copiedNodes().size(), 1u);

  becomeViewer();
  p.keyHandler().runCanvasCommand("brainstorm.duplicate", "b");
  p.clipboard().pasteClipboard();
  QTest::qWait(50);
  settle();
  // The viewer's paste has a node on the clipboard and still adds nothing, so it is the role that
  // stops it and not an empty clipboard.
  EXPECT_EQ(nodesOf().size(), before + 2) << "a viewer pastes and duplicates nothing";
}

TEST_F(CanvasNodeContentTest, TheSystemClipboardsNewImageWinsOverTheCopiedNodes) {
  putNode("a", "b", 100, 50);
  const std::string png = writeImage("copied.png", 40, 20);
  const std::string jpeg = writeImage("copied.jpg", 40, 20, "JPG");
  // The nodes refer to their pictures by plain file paths here, not by references into the image
  // store.
  nodesBox().put(testing::testNodeAt("img", "b", 300, 50).copyWith({.imagePath = png}));
  nodesBox().put(testing::testNodeAt("jpg", "b", 300, 250).copyWith({.imagePath = jpeg}));
  nodesBox().put(testing::testNodeAt("far", "b", 300, 450).copyWith({.imagePath = "\\\\host\\share\\a.png"}));
  BrainstormCanvas& p = showPage();
  std::vector<std::string> messages;
  p.clipboard().setShowMessage([&](const std::string& text) { messages.push_back(text); });
  QClipboard& system = *QGuiApplication::clipboard();

  // One PNG image node puts its picture on the system clipboard; a JPEG goes as a file.
  p.state().selection().select({"img"});
  copySelection();
  EXPECT_EQ(system.image().size(), QSize(40, 20));
  EXPECT_THAT(messages, ElementsAre("Image copied"));
  p.state().selection().select({"jpg"});
  copySelection();
  ASSERT_TRUE(system.mimeData()->hasUrls());
  EXPECT_EQ(system.mimeData()->urls().front().toLocalFile().toStdString(), jpeg);
  p.state().selection().select({"far"});
  copySelection();
  // The two copies before this one gave a message each, and this one adds none.
  EXPECT_EQ(messages.size(), 2u) << "a path on another computer is not opened";

  // The clipboard holds an image; a node copied now is pasted while that image stays.
  system.setImage(filled(10, 10, Qt::red));
  p.state().selection().select({"a"});
  copySelection();
  p.state().pointer().moveTo(QPointF(450, 300));
  paste();
  ASSERT_EQ(p.state().selection().ids().size(), 1u);
  std::string pasted = *p.state().selection().ids().begin();
  for (const MindMapNode& node : nodesOf()) {
    if (node.id() == pasted) {
      EXPECT_FALSE(node.imagePath());
    }
  }

  // Another program puts a different image there: the paste takes it.
  system.setImage(filled(64, 32, Qt::blue));
  // The image now differs from the one present at the time of the copy, which marks it as newer
  // than the copied node.
  paste();
  ASSERT_EQ(p.state().selection().ids().size(), 1u);
  pasted = *p.state().selection().ids().begin();
  std::optional<MindMapNode> imageNode;
  for (const MindMapNode& node : nodesOf()) {
    if (node.id() == pasted) imageNode = node;
  }
  ASSERT_TRUE(imageNode && imageNode->imagePath());
  // A pasted picture has no file of its own, so it goes to the image store and the node keeps a
  // reference with this prefix.
  EXPECT_TRUE(imageNode->imagePath()->starts_with("bild:"));
  // 64 × 32 is enlarged by 5 to the width of 320, so small pictures are scaled up as well.
  EXPECT_EQ(QSizeF(imageNode->width(), imageNode->height()), QSizeF(320, 160));
  // Half of 320 × 160 is added to get the centre, which must lie under the pointer; it has not
  // moved since the last paste.
  EXPECT_EQ(QPointF(imageNode->x() + 160, imageNode->y() + 80), p.state().toCanvas(QPointF(450, 300)));

  // Image files on the clipboard all land at the pointer.
  p.state().selection().rememberCopy({});
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(png)), QUrl::fromLocalFile("/tmp/notes.txt"),
                 QUrl::fromLocalFile(QString::fromStdString(jpeg))});
  // The clipboard takes ownership of the data, so it is created with new and not deleted here.
  system.setMimeData(data);
  const std::size_t before = nodesOf().size();
  // Does not use paste(), which returns at the first new node; two are expected here, the text
  // file being skipped.
  p.clipboard().pasteClipboard();
  EXPECT_TRUE(QTest::qWaitFor([&] { return nodesOf().size() == before + 2; }, 2000));
}

// Only regular local files below the size cap that decode as pictures become nodes; the others
// are skipped without opening them for reading, so a pipe cannot hold the window.
TEST_F(CanvasNodeContentTest, FilesThatAreNoReadablePicturesAreSkippedWithoutBlocking) {
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  const std::string pipe = dataFolder.file("a.png");
  // Opening a pipe for reading blocks until someone writes to it. Nobody does here, so code that
  // opened it would hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string empty = dataFolder.file("empty.png");
  testing::writeFile(empty, "");
  const std::string fake = dataFolder.file("fake.png");
  testing::writeFile(fake, "#!/bin/sh\necho not a picture\n");
  const std::string huge = dataFolder.file("huge.png");
  {
    QFile sparse(QString::fromStdString(huge));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // Reports a size of 8 GiB, so it has to be refused by its size and not after an attempt to
    // load it.
    ASSERT_TRUE(sparse.resize(8LL * 1024 * 1024 * 1024));  // sparse: no disk is used
  }
  const std::string good = writeImage("good.png", 40, 20);
  // The good picture comes last, so it becomes a node only if none of the files before it ends the
  // loop.
  const std::vector<std::string> files = {pipe, empty, fake, huge, "//host/share/x.png", good};

  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const std::string& path : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
  data->setUrls(urls);
  QGuiApplication::clipboard()->setMimeData(data);
  p.clipboard().pasteClipboard();
  waitForNodes(2);
  // The node count is checked only after the workers are done; a slow read could otherwise add a
  // node after the check.
  finishBackgroundReads();
  EXPECT_EQ(nodesOf().size(), 2u);

  dropOnHost(files, QPointF(300, 200));
  waitForNodes(3);
  finishBackgroundReads();
  ASSERT_EQ(nodesOf().size(), 3u);
  // The paste and the drop both stored good.png, and the second found the same picture already
  // there.
  EXPECT_EQ(cacheFileCount(), 1) << "only the picture was stored";

  // The image action keeps a node's picture only for a file that is one.
  std::optional<std::string> chosen;
  // The answer refers to the variable, so each later assignment to it decides what the next dialog
  // returns.
  testing::answerFileDialogs(container).openFile = [&](const std::string&) { return chosen; };
  for (const std::string& path : {pipe, empty, fake, huge}) {
    chosen = path;
    p.imageImport().pickImageForNode(*storedNode("n"));
  }
  finishBackgroundReads();
  EXPECT_FALSE(storedNode("n")->imagePath());
  chosen = good;
  p.imageImport().pickImageForNode(*storedNode("n"));
  finishBackgroundReads();
  // The node keeps the chosen path itself instead of a reference into the image store.
  EXPECT_EQ(storedNode("n")->imagePath(), good);
}

TEST_F(CanvasNodeContentTest, AShiftDropLeavesAStyledCopyAtTheDropPoint) {
  // Carries both forms of connection, a label, a font size and a rotation, so the test can tell
  // what a copy takes over from what it drops.
  nodesBox().put(testing::testNodeAt("a", "b", 100, 100).copyWith(
      {.label = "keep", .connectedTo = std::vector<std::string>{"x"}, .fontSize = 20, .connections = {{"x:left:right"}},
       .rotation = 0.5}));
  BrainstormCanvas& p = showPage();
  NodeView* view = p.nodeView("a");
  ASSERT_TRUE(view);
  // The body starts 36 units inside the view's own rectangle; 70 and 30 more lead to the middle of
  // a body of 140 × 60.
  const QPoint from = p.canvasView()->mapFromScene(view->mapToScene(QPointF(36 + 70, 36 + 30)));
  QWidget* port = p.canvasView()->viewport();
  // Shift is taken at the drop.
  QTest::mousePress(port, Qt::LeftButton, {}, from);
  // Two moves, so the drag is under way before the release. The release passes the shift key
  // alone; the press and the moves are sent without it.
  QTest::mouseMove(port, from + QPoint(50, 40));
  QTest::mouseMove(port, from + QPoint(100, 80));
  QTest::mouseRelease(port, Qt::LeftButton, Qt::ShiftModifier, from + QPoint(100, 80));
  settle();
  ASSERT_EQ(nodesOf().size(), 2u);
  EXPECT_EQ(storedNode("a")->x(), 100) << "the original stays";
  ASSERT_EQ(p.state().selection().ids().size(), 1u);
  // The copy is found through the selection, which passes from the original to the new node.
  const MindMapNode copy = *storedNode(*p.state().selection().ids().begin());
  EXPECT_EQ(copy.label(), "keep");
  EXPECT_EQ(copy.fields().fontSize, 20);
  EXPECT_EQ(copy.rotation(), 0.5);
  // Style and text are taken over but the links are not, so the copy starts out unconnected.
  EXPECT_TRUE(copy.fields().connections.empty());
  EXPECT_TRUE(copy.connectedTo().empty());
  EXPECT_NE(copy.x(), 100);
}

TEST_F(CanvasNodeContentTest, SlashCommandsMakeTasksImagesAndLinks) {
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  SlashCommands& commands = p.slashCommands();
  std::optional<std::string> chosen;
  testing::answerFileDialogs(container).openFile = [&](const std::string&) { return chosen; };

  // Blanks around the command and around its text are dropped before the task is made.
  EXPECT_TRUE(commands.runSlashCommand("n", "  /task Buy milk "));
  const std::vector<Board>& boards = container.read(boardsProvider);
  ASSERT_EQ(boards.size(), 1u);
  const std::vector<Task>& tasks = container.read(tasksProvider);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].title(), "Buy milk");
  // The task goes into the first column of the board, and the node then shows the title with a
  // check mark.
  EXPECT_EQ(tasks[0].columnId(), boards[0].columns().front().id());
  EXPECT_EQ(storedNode("n")->label(), "\u2713 Buy milk");
  EXPECT_EQ(storedNode("n")->colorIndex(), 3);
  // The command is recognised in any case, and without text the task gets the title "Task".
  EXPECT_TRUE(commands.runSlashCommand("n", "/TASK"));
  const std::vector<Task>& after = container.read(tasksProvider);
  EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const Task& task) { return task.title() == "Task"; }));

  EXPECT_TRUE(commands.runSlashCommand("n", "/link https://Example.com/https://x"));
  EXPECT_EQ(storedNode("n")->label(), "Example.com/https://x");
  EXPECT_EQ(storedNode("n")->description(), "https://Example.com/https://x");
  EXPECT_EQ(storedNode("n")->colorIndex(), 1);
  EXPECT_TRUE(commands.runSlashCommand("n", "/link HTTPS://a.de"));
  EXPECT_EQ(storedNode("n")->label(), "HTTPS://a.de") << "the scheme goes only as written in lower case";

  // False tells the caller that nothing was run, so the text can be treated as an ordinary label.
  // A link without an address counts as no command, unlike a task without text.
  for (const char* notACommand : {"/link", "/link   ", "/todo x", "plain", "/"}) {
    EXPECT_FALSE(commands.runSlashCommand("n", notACommand)) << notACommand;
  }

  const std::string picture = writeImage("chosen.png", 30, 30);
  // Sets a known size first, so the change to 180 × 120 below can only come from the chosen
  // picture.
  nodesBox().put(storedNode("n")->copyWith({.width = 140, .height = 60}));
  // An empty answer stands for a cancelled dialog.
  chosen.reset();
  EXPECT_TRUE(commands.runSlashCommand("n", "  /img  "));
  EXPECT_EQ(storedNode("n")->label(), "") << "a cancelled dialog still empties the label";
  EXPECT_FALSE(storedNode("n")->imagePath());
  nodesBox().put(storedNode("n")->copyWith({.label = "x"}));
  chosen = picture;
  EXPECT_TRUE(commands.runSlashCommand("n", "/img"));
  // The file is read on a worker thread, so the node shows its picture only after the results have
  // been delivered.
  finishBackgroundReads();
  const MindMapNode withImage = *storedNode("n");
  EXPECT_EQ(withImage.imagePath(), picture) << "a chosen file stays where it is";
  // An existing node takes this size whatever the picture's shape, here a square; imageNodeSize()
  // is meant for newly made image nodes.
  EXPECT_EQ(QSizeF(withImage.width(), withImage.height()), QSizeF(180, 120));
  EXPECT_EQ(withImage.colorIndex(), -1);
  EXPECT_EQ(withImage.label(), "");

  // A board without columns: the text becomes the label.
  container.notifier(boardsProvider).updateBoard(boards[0].copyWith({.columns = std::vector<BoardColumn>{}}));
  // With no column to hold it no task can be made, and the command reports false.
  EXPECT_FALSE(commands.runSlashCommand("n", "/task x"));
}

TEST_F(CanvasNodeContentTest, TheEditorRunsTheCommandInsteadOfStoringItsText) {
  putNode("n", "b", 100, 100);
  BrainstormCanvas& p = showPage();
  NodeView* view = p.nodeView("n");
  ASSERT_TRUE(view);
  view->startLabelEditing();
  ASSERT_TRUE(view->editor());
  view->editor()->setPlainText("/task Buy milk");
  // Finishing the edit hands the text to the slash commands first; as /task is one, its result
  // replaces the typed text.
  view->finishNodeEditing();
  settle();
  EXPECT_EQ(storedNode("n")->label(), "\u2713 Buy milk");
  view->startLabelEditing();
  view->editor()->setPlainText("/nothing");
  view->finishNodeEditing();
  settle();
  // An unknown command is stored like any other label, slash included.
  EXPECT_EQ(storedNode("n")->label(), "/nothing");
}

TEST_F(CanvasNodeContentTest, ImageNodesShowTheirPictureOrWhyNot) {
  // Goes through the image store, so the node refers to its picture as the application's own nodes
  // do.
  const std::string stored = storeImageBytes(encoded(filled(64, 32, QColor(200, 40, 40)), "PNG"), "png");
  nodesBox().put(testing::testNodeAt("img", "b", 40, 40).copyWith({.imagePath = stored, .width = 200, .height = 120}));
  // This reference tries to leave the image folder with "..", and the check below expects it to
  // resolve to no file.
  nodesBox().put(testing::testNodeAt("ref", "b", 280, 40).copyWith(
      {.imagePath = "bild:../x.png", .width = 200, .height = 120}));
  // A path on another computer is to be shown as missing.
  nodesBox().put(testing::testNodeAt("unc", "b", 520, 40).copyWith(
      {.imagePath = "\\\\host\\share\\a.png", .width = 200, .height = 120}));
  nodesBox().put(testing::testNodeAt("link", "b", 40, 240).copyWith(
      {.label = "Visit www.a.de. or https://b.org", .width = 260, .height = 60}));
  BrainstormCanvas& p = showPage();
  testing::saveScreenshot(p, "canvas_node_images_and_links");

  const QImage shot = p.grab().toImage();
  // The node starts at (40, 40) and measures 200 × 120, so its centre is (140, 100).
  const QPointF centre = p.state().toScreen(QPointF(140, 100));
  EXPECT_EQ(shot.pixelColor(centre.toPoint()), QColor(200, 40, 40)) << "the picture covers the node";
  // Low in the node: the canvas toolbar covers its top.
  const QPointF placeholder = p.state().toScreen(QPointF(290, 150));
  EXPECT_EQ(shot.pixelColor(placeholder.toPoint()), paletteOf().preset.field);
  EXPECT_FALSE(p.nodeView("ref")->image()->state().file);
  EXPECT_TRUE(p.nodeView("unc")->image()->state().missing);
  // Both addresses in the label are recognised, the one with www and no scheme as well as the one
  // with https.
  EXPECT_EQ(p.nodeView("link")->linkText().tapHandlerCount(), 2u);
}

}  // namespace
}  // namespace velmora
