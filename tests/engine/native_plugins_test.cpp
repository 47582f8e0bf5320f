// The runner's native plug-ins: registration order, file drop, clipboard and URL opening.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include "engine/engine_core.h"
#include "engine/method_channel.h"
#include "engine/plugins/native_plugins.h"
#include "engine/plugins/url_launcher_plugin.h"
#include "tests/engine/call_and_wait.h"

namespace velmora::engine {
namespace {

using nlohmann::json;

// The calls start on the application side here, because the plug-ins answer on the host side. This
// is the reverse of the method channel tests.
class NativePluginsTest : public ::testing::Test {
 protected:
  MethodResult call(const std::string& channel, const std::string& method, json arguments = nullptr) {
    return callAndWait(core.messenger(), channel, method, std::move(arguments));
  }

  QWidget view;
  EngineCore core{Project{}, &view};
};

TEST_F(NativePluginsTest, RegistersFileDropThenClipboardThenUrlOpening) {
  registerNativePlugins(core);
  EXPECT_EQ(core.registeredPlugins(), nativePluginNames());
  EXPECT_EQ(nativePluginNames(),
            (std::vector<std::string>{kFileDropPluginName, kClipboardPluginName, kUrlLauncherPluginName}));
  // Asking again for a registrar gives the same one and does not change the order.
  EXPECT_EQ(&core.registrarForPlugin(kFileDropPluginName), &core.registrarForPlugin(kFileDropPluginName));
  EXPECT_EQ(core.registeredPlugins().size(), 3u);
}

TEST_F(NativePluginsTest, DeliversDroppedLocalFilesWithTheDropPosition) {
  // Registers this one plug-in alone. A drop makes it call the application, so the test sets a
  // handler on the application side to record what arrives.
  registerFileDropPlugin(core.registrarForPlugin(kFileDropPluginName));
  std::vector<MethodCall> received;
  MethodChannel(core.messenger(), kFileDropChannel)
      .setMethodCallHandler([&](const MethodCall& c, const MethodReply& reply) {
        received.push_back(c);
        reply.success();
      });
  view.resize(400, 300);

  // Mixes two local files with a web address: one local file is enough for the drag to be taken,
  // and the address must be missing from the paths later.
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/a map.velmora"), QUrl("https://example.com/x"),
                 QUrl::fromLocalFile("/tmp/picture.png")});
  QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(120.5, 80), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &drop);
  EXPECT_TRUE(drop.isAccepted());

  // A drag of web addresses alone is not taken.
  QMimeData links;
  links.setUrls({QUrl("https://example.com/x")});
  QDragEnterEvent linkEnter(QPoint(30, 40), Qt::CopyAction, &links, Qt::LeftButton, Qt::NoModifier);
  // Starts from a refused event, so that an accepted one could only come from its handling.
  linkEnter.ignore();
  QApplication::sendEvent(&view, &linkEnter);
  EXPECT_FALSE(linkEnter.isAccepted());

  // Whether the event is accepted is settled during sendEvent, but the channel call needs the
  // event loop to arrive.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
  // Lets a surplus call arrive too, so the size check shows that one drop gives one call.
  QCoreApplication::processEvents();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "filesDropped");
  // The two files keep their order without the web address between them, and the position keeps
  // its fraction, 120.5.
  EXPECT_EQ(received[0].arguments,
            json({{"paths", {"/tmp/a map.velmora", "/tmp/picture.png"}}, {"x", 120.5}, {"y", 80.0}}));
}

TEST_F(NativePluginsTest, OpensOnlyWebAndMailAddresses) {
  std::vector<QUrl> opened;
  // The opener passed in stands in for the system's: it records the address and starts no program.
  // The true it returns becomes the value of the call's result.
  registerUrlLauncherPlugin(core.registrarForPlugin(kUrlLauncherPluginName), [&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });

  struct Case {
    std::string url;
    bool opens;
  };
  const std::vector<Case> cases{
      {"https://velmora.example/downloads.php", true},
      {"HTTP://velmora.example", true},
      {"mailto:someone@example.com", true},
      {"file:///etc/passwd", false},
      {"FILE:///C:/Windows/System32/calc.exe", false},
      {"javascript:alert(1)", false},
      {"velmora://join/abc", false},
      {"ms-settings:privacy", false},
      {"smb://server/share", false},
      {"https://", false},
      {"/home/user/notes.txt", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const MethodResult result = call(kUrlLauncherChannel, "openUrl", {{"url", c.url}});
    if (c.opens) {
      // The text after << is evaluated just when the assertion fails, so error() is not read from
      // a successful result.
      ASSERT_TRUE(result.isSuccess()) << c.url << ": " << result.error().message;
      EXPECT_EQ(result.value(), true) << c.url;
    } else {
      ASSERT_EQ(result.kind(), MethodResult::Kind::error) << c.url;
      EXPECT_EQ(result.error().code, "unsupported_scheme") << c.url;
    }
  }
  // Three cases are marked as opening, so a count of 3 shows that no refused address reached the
  // opener.
  ASSERT_EQ(opened.size(), 3u);
  // QUrl turns the scheme into lower case, so "HTTP" comes out as "http".
  EXPECT_EQ(opened[1].toString(), "http://velmora.example");

  // The argument has the wrong key, "link" instead of "url". This gets a code of its own and does
  // not reach the opener, as the unchanged count shows.
  EXPECT_EQ(call(kUrlLauncherChannel, "openUrl", {{"link", "https://a.example"}}).error().code, "bad_arguments");
  EXPECT_EQ(opened.size(), 3u);
}

TEST_F(NativePluginsTest, ClipboardCarriesImagesAndFileLists) {
  registerClipboardPlugin(core.registrarForPlugin(kClipboardPluginName));

  // Width and height differ, so swapped sides would show in the size check.
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(QColor("#875AFF"));
  // The PNG is encoded in memory and sent as base64, because a JSON string cannot carry raw bytes.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  ASSERT_TRUE(call(kClipboardChannel, "writeImage", {{"png", png.toBase64().toStdString()}}).isSuccess());
  const MethodResult read = call(kClipboardChannel, "readImage");
  ASSERT_TRUE(read.isSuccess());
  ASSERT_TRUE(read.value().is_string());
  // Compares the decoded size and colour rather than the PNG bytes, which may differ when the same
  // picture is encoded again.
  const QImage back = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(read.value())));
  EXPECT_EQ(back.size(), QSize(3, 2));
  EXPECT_EQ(back.pixelColor(1, 1), QColor("#875AFF"));
  EXPECT_EQ(call(kClipboardChannel, "writeImage", {{"png", "bm90IGFuIGltYWdl"}}).error().code, "bad_image");

  ASSERT_TRUE(call(kClipboardChannel, "writeFiles", {{"paths", {"/tmp/one.png", "/tmp/two words.txt"}}}).isSuccess());
  // The paths come back as plain paths in the same order, and the space in the second is kept.
  EXPECT_EQ(call(kClipboardChannel, "readFiles").value(), json({"/tmp/one.png", "/tmp/two words.txt"}));
  EXPECT_TRUE(call(kClipboardChannel, "readImage").value().is_null()) << "files replaced the image";

  // The plug-in does not answer for text, so the caller can tell an unsupported method from an
  // empty clipboard.
  EXPECT_EQ(call(kClipboardChannel, "readText").kind(), MethodResult::Kind::notImplemented);
}

}  // namespace
}  // namespace velmora::engine
