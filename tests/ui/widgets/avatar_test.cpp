/*
 * Checks avatars from the pure decisions up to the drawn pixels. Plain functions are tested first:
 * initials from a name or address, the kind of picture source, and which local paths may be
 * opened. The fixture then builds real widgets and tells from a centre pixel which source was
 * drawn, since the local picture, the web picture and the bare disc have different colours. Web
 * pictures come from a small local server run by the test's own event loop, and server pictures
 * from a fake whose answers the test gives when it chooses.
 */
#include "app/ui/widgets/avatar.h"

#include "app/model/interfaces/avatar_images.h"

#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace velmora {
namespace {

using Kind = AvatarImageSource::Kind;
// 64 lower-case characters, the form in which an avatar value counts as a server picture's hash.
const QString kHash = QString(64, QLatin1Char('a'));

// The name wins unless it holds no usable character; then the address is split the same way, at
// dots and at the @ sign. "jean-luc_picard" splits into three words, of which the first two give
// JL. When neither yields a letter, a question mark stands in.
TEST(AvatarTest, InitialsTakeTheFirstCharactersOfTheFirstTwoWords) {
  const struct {
    const char* name;
    const char* email;
    const char* initials;
  } cases[] = {
      {"Ada Lovelace", "", "AL"},
      {"ada", "", "A"},
      {"ada byron lovelace", "", "AB"},
      {"   ", "", "?"},
      {"   ", "grace.hopper@navy.mil", "GH"},
      {"", "grace@navy.mil", "GN"},  // a one-word local part pairs with the domain
      {"jean-luc_picard", "", "JL"},
      {"  zoë  ", "", "Z"},
      {"..@@__", "", "?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(avatarInitials(QString::fromUtf8(c.name), QString::fromUtf8(c.email)), QString::fromUtf8(c.initials))
        << c.name << " / " << c.email;
  }
  // A user-perceived character may span several code points; it is never cut.
  EXPECT_EQ(avatarInitials(QString::fromUtf8("e\u0301mile zola"), ""), QString::fromUtf8("E\u0301Z"));
  // Three code points joined by U+200D make up one visible character, so the whole sequence is the
  // first initial and D, from "dev", the second.
  EXPECT_EQ(avatarInitials(QString::fromUtf8("\U0001F469\u200D\U0001F4BB dev"), ""),
            QString::fromUtf8("\U0001F469\u200D\U0001F4BBD"));
}

// A fetched server file outranks whatever the avatar value says. A hash without such a file yields
// no picture, and is not mistaken for a file name. Web prefixes are matched by case, so whatever
// is neither hash nor web address falls through to a file path.
TEST(AvatarTest, ImageSourceOrder) {
  const struct {
    std::optional<QString> serverFile;
    std::optional<QString> avatar;
    Kind kind;
  } cases[] = {
      {"/cache/a.png", "https://example.org/a.png", Kind::serverFile},
      {std::nullopt, std::nullopt, Kind::none},
      {std::nullopt, "", Kind::none},
      {std::nullopt, kHash, Kind::none},
      {std::nullopt, kHash.toUpper(), Kind::file},  // not a server hash: lower-case only
      {std::nullopt, "https://example.org/a.png", Kind::web},
      {std::nullopt, "http://example.org/a.png", Kind::web},
      {std::nullopt, "HTTP://example.org/a.png", Kind::file},
      {std::nullopt, "/home/ada/me.png", Kind::file},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(avatarImageFor(c.serverFile, c.avatar).kind, c.kind) << c.avatar.value_or("(none)").toStdString();
  }
}

// Network and device forms are refused by their spelling on every platform, with slashes,
// backslashes or a mix of both.
TEST(AvatarTest, OnlyRegularLocalFilesAreOpened) {
  QTemporaryDir folder;
  const QString picture = folder.filePath("me.png");
  QImage(4, 4, QImage::Format_RGB32).save(picture);
  std::vector<std::pair<QString, bool>> cases = {
      {picture, true},
      {folder.path(), false},
      {folder.filePath("missing.png"), false},
      {"\\\\server\\share\\me.png", false},
      {"//server/share/me.png", false},
      {"\\\\.\\pipe\\avatar", false},
      {"\\\\?\\C:\\me.png", false},
      {"/\\server\\me.png", false},
      {"//" + picture, false},  // names a local file, but in the network form
      {"", false},
  };
#ifndef _WIN32
  // Links are judged by their target: one to a regular file passes, one to a device does not.
  // Reading /dev/zero would never reach an end.
  const QString link = folder.filePath("link.png");
  ASSERT_EQ(::symlink(picture.toUtf8().constData(), link.toUtf8().constData()), 0);
  const QString deviceLink = folder.filePath("zero.png");
  ASSERT_EQ(::symlink("/dev/zero", deviceLink.toUtf8().constData()), 0);
  cases.insert(cases.end(), {{link, true}, {deviceLink, false}, {"/dev/zero", false}});
#endif
  for (const auto& [path, openable] : cases) EXPECT_EQ(isOpenableLocalImagePath(path), openable) << path.toStdString();
}

// Serves one PNG to every request on 127.0.0.1 and counts the requests.
class PictureServer : public QTcpServer {
 public:
  // The picture is encoded before listening starts, so the bytes are ready for the first request.
  // Port 0 lets the system choose a free port, which url() then reads back.
  PictureServer() {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0x22, 0xD3, 0xEE));
    image.save(&buffer, "PNG");
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      // One newConnection signal can stand for several waiting sockets, so the queue is emptied
      // each time.
      while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          if (!socket->readAll().contains("\r\n\r\n")) return;
          ++requests;
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(png.size()) + "\r\n\r\n" + png);
          // Qt sends the bytes still waiting to be written before it closes the connection.
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path); }
  QByteArray png;
  int requests = 0;
};

// Server pictures the test answers.
class AnsweredAvatarImages final : public AvatarImages {
 public:
  // While this is empty a request is dropped and its callback is never called, so the view keeps
  // waiting on its initials.
  std::function<void(const QString& userId, const QString& hash, std::function<void(std::optional<QString>)> done)> load;

  void loadServerPicture(const QString& userId, const QString& hash,
                         std::function<void(std::optional<QString>)> done) override {
    if (load) load(userId, hash, std::move(done));
  }
};

class AvatarViewTest : public ::testing::Test {
 protected:
  // The theme comes first because the initials are drawn with the bundled fonts. The pink written
  // here appears in no other source of this fixture.
  void SetUp() override {
    testing::useBundledTheme();
    picture = folder.filePath("me.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0xF4, 0x72, 0xB6));
    image.save(picture);
  }

  // The view gets its picture service after construction, so a hash with a user has to be fetched
  // at that point at the latest. The caller owns the view.
  std::unique_ptr<Avatar> avatar(std::optional<QString> value, std::optional<QString> userId = std::nullopt) {
    auto view = std::make_unique<Avatar>("Ada Lovelace", "ada@example.org", std::move(value), std::move(userId),
                                         QColor(0x52, 0x52, 0x52), Qt::white, 48);
    view->setServerPictures(pictures);
    view->show();
    return view;
  }
  // (24, 24) is the middle of the 48-pixel views that avatar() makes; a view of another size would
  // be sampled off centre.
  static QRgb centre(Avatar& view) { return view.grab().toImage().pixel(24, 24); }

  std::shared_ptr<AnsweredAvatarImages> pictures = std::make_shared<AnsweredAvatarImages>();
  QTemporaryDir folder;
  QString picture;
};

TEST_F(AvatarViewTest, InitialsShowWithoutAPictureInTheFontSizeOfTheirLength) {
  auto view = avatar(std::nullopt);
  EXPECT_FALSE(view->showsPicture());
  EXPECT_EQ(view->initials(), "AL");
  // Two letters take 0.36 of the size, here 17.28 pixels; the single character below takes 0.41,
  // here 8.2 pixels.
  EXPECT_DOUBLE_EQ(view->initialsPixelSize(), 0.36 * 48);
  Avatar blank("  ", "", std::nullopt, std::nullopt, Qt::black, Qt::white, 20);
  EXPECT_EQ(blank.initials(), "?");
  EXPECT_DOUBLE_EQ(blank.initialsPixelSize(), 0.41 * 20);
}

TEST_F(AvatarViewTest, LocalFilesShowUnlessTheyAreNetworkPaths) {
  auto view = avatar(picture);
  EXPECT_TRUE(view->showsPicture());
  EXPECT_EQ(centre(*view), qRgb(0xF4, 0x72, 0xB6));
  // The same file named through the network form is never opened.
  view->setPerson("Ada Lovelace", "", "//" + picture, std::nullopt);
  EXPECT_FALSE(view->showsPicture());
  // A path that cannot be opened also clears the earlier picture, so the disc's grey is back at
  // the centre.
  view->setPerson("Ada Lovelace", "", folder.filePath("missing.png"), std::nullopt);
  EXPECT_FALSE(view->showsPicture());
  EXPECT_EQ(centre(*view), qRgb(0x52, 0x52, 0x52));
}

TEST_F(AvatarViewTest, WebPicturesLoadFromTheirAddress) {
  PictureServer server;
  auto view = avatar(server.url("web.png"));
  QSignalSpy changed(view.get(), &Avatar::pictureChanged);
  // Loading is asynchronous, and the server lives in this same thread, so waiting has to run the
  // event loop that serves both sides.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->showsPicture(); }));
  EXPECT_EQ(centre(*view), qRgb(0x22, 0xD3, 0xEE));
  // The upper-case prefix is no web address: a file path that fails, so the initials show.
  view->setPerson("Ada Lovelace", "", server.url("web.png").replace("http", "HTTP"), std::nullopt);
  EXPECT_FALSE(view->showsPicture());
  // The count stays at the first load's single request, so the upper-case address caused none.
  EXPECT_EQ(server.requests, 1);
}

TEST_F(AvatarViewTest, ServerPicturesAreFetchedOnlyForAHashWithAUserAndOnlyWhenTheyChange) {
  QStringList fetches;
  std::function<void(std::optional<QString>)> pending;
  // The callback is stored instead of called, which leaves the moment of the answer to the test.
  // Each fetch overwrites the one before.
  pictures->load = [&](const QString& userId, const QString& hash, std::function<void(std::optional<QString>)> done) {
    fetches << userId + ":" + hash.left(4);
    pending = std::move(done);
  };

  // The hash alone does not identify a picture: the fetch needs the user's id too, and without one
  // nothing is requested.
  auto withoutUser = avatar(kHash);
  EXPECT_TRUE(fetches.isEmpty());
  EXPECT_FALSE(withoutUser->showsPicture());

  auto view = avatar(kHash, "u1");
  ASSERT_EQ(fetches, QStringList{"u1:aaaa"});
  EXPECT_FALSE(view->showsPicture());
  pending(picture);
  EXPECT_TRUE(view->showsPicture());

  view->setPerson("Ada L.", "", kHash, "u1");  // same avatar and user: keeps the picture
  EXPECT_EQ(fetches.size(), 1);
  EXPECT_TRUE(view->showsPicture());

  // Copied now because the fetch for u2 replaces pending, and the answer for u1 is still needed
  // below.
  auto late = pending;
  view->setPerson("Ada L.", "", kHash, "u2");  // another user: dropped and fetched again
  EXPECT_FALSE(view->showsPicture());
  EXPECT_EQ(fetches.size(), 2);
  late(picture);  // the answer for the old user arrives late and is ignored
  EXPECT_FALSE(view->showsPicture());
  pending(std::nullopt);  // nothing came back: initials stay
  EXPECT_FALSE(view->showsPicture());

  // A view gone before its answer arrives is left alone.
  auto gone = avatar(kHash, "u3");
  // The callback outlives the view here; calling it must neither crash nor touch the destroyed
  // widget.
  auto answer = pending;
  gone.reset();
  answer(picture);
}

TEST_F(AvatarViewTest, RendersInitialsAndPictures) {
  QWidget row;
  row.setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(&row);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  const struct {
    const char* name;
    const char* email;
    bool withPicture;
    QColor background;
    QColor text;
    int size;
  } cases[] = {
      {"Ada Lovelace", "", false, QColor(0x8B, 0x5C, 0xF6), Qt::white, 48},
      {"", "grace@navy.mil", false, QColor(0x2E, 0x2E, 0x2E), QColor(0xF2, 0xF2, 0xF2), 48},
      {" ", "", false, QColor(0x52, 0x52, 0x52), Qt::white, 22},
      {"Zoë", "", true, Qt::black, Qt::white, 48},
      {"Mo", "", false, QColor(0xFA, 0xCC, 0x15), QColor(0x11, 0x11, 0x11), 16},
  };
  std::vector<Avatar*> views;
  for (const auto& c : cases) {
    views.push_back(new Avatar(QString::fromUtf8(c.name), c.email,
                               c.withPicture ? std::optional<QString>(picture) : std::nullopt, std::nullopt,
                               c.background, c.text, c.size));
    // Adding a view to the layout makes the row its parent and owner, so the pointers in views are
    // only borrowed and stay valid as long as the row.
    layout->addWidget(views.back());
  }
  row.show();
  testing::saveScreenshot(row, "avatars");

  // Sum of the three channel differences, from 0 for equal colours to 765 between black and white.
  const auto distance = [](QRgb pixel, const QColor& colour) {
    const QColor seen(pixel);
    return std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
           std::abs(seen.blue() - colour.blue());
  };
  // 24 in total allows about 8 per channel, enough for slight rendering differences but far less
  // than the gap between a disc and its text.
  const auto near = [&](QRgb pixel, const QColor& colour) { return distance(pixel, colour) < 24; };
  for (std::size_t i = 0; i < views.size(); ++i) {
    const auto& c = cases[i];
    const QImage image = views[i]->grab().toImage();
    // A grab is measured in device pixels, so this also confirms a scale of 1, on which the pixel
    // positions below rely.
    ASSERT_EQ(image.size(), QSize(c.size, c.size)) << c.name;
    const int middle = c.size / 2;
    // The disc fills the circle and leaves the corners, whatever the size.
    EXPECT_FALSE(near(image.pixel(0, 0), c.withPicture ? QColor(0xF4, 0x72, 0xB6) : c.background)) << c.name;
    if (c.withPicture) {
      EXPECT_TRUE(near(image.pixel(middle, middle), QColor(0xF4, 0x72, 0xB6))) << c.name;
      continue;
    }
    // Two pixels below the top edge at mid-width lies inside the disc but above the letters, so
    // pure background is expected.
    EXPECT_TRUE(near(image.pixel(middle, 2), c.background)) << c.name;
    // The initials are drawn in their own colour across the middle of the disc (small ones only
    // antialiased, so a pixel counts when it leans to the text colour).
    int textPixels = 0;
    // Only the middle half is searched, for example 12 to 35 of 48 or 4 to 11 of 16, which keeps
    // the corners outside the disc from being counted as text.
    for (int x = c.size / 4; x < c.size * 3 / 4; ++x) {
      for (int y = c.size / 4; y < c.size * 3 / 4; ++y) {
        const QRgb pixel = image.pixel(x, y);
        textPixels += distance(pixel, c.text) < distance(pixel, c.background) ? 1 : 0;
      }
    }
    EXPECT_GT(textPixels, 0) << c.name;
  }
}

}  // namespace
}  // namespace velmora
