#include "app/ui/widgets/add_button.h"
#include "app/ui/widgets/app_logo.h"
#include "app/ui/widgets/external_link.h"
#include "app/ui/widgets/text_link_button.h"
#include "engine/app_engine.h"
#include "engine/method_channel.h"
#include "engine/plugins/native_plugins.h"

#include "app/ui/theme/application_theme.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace velmora {
namespace {

// The most saturated pixel drawn: the violet accent shows in it, the grey muted colour does not.
int strongestSaturation(const QImage& image) {
  int strongest = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) strongest = std::max(strongest, QColor(image.pixel(x, y)).hsvSaturation());
  }
  return strongest;
}

TEST(SmallWidgetsTest, AddButtonTurnsAccentUnderThePointerAndTaps) {
  testing::useBundledTheme();
  QWidget window;
  window.resize(80, 60);
  auto* add = new AddButton("New task", &window);
  add->move(20, 20);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(add->size(), QSize(22, 22));
  EXPECT_EQ(add->toolTip(), "New task");
  EXPECT_EQ(add->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_LT(strongestSaturation(add->grab().toImage()), 10);

  QTest::mouseMove(&window, QPoint(2, 2));
  QTest::mouseMove(add, QPoint(11, 11));
  ASSERT_TRUE(QTest::qWaitFor([&] { return add->isHovered(); }));
  EXPECT_GT(strongestSaturation(add->grab().toImage()), 100);
  QSignalSpy tapped(add, &AddButton::tapped);
  QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_EQ(tapped.count(), 1);
  QTest::mouseMove(&window, QPoint(2, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !add->isHovered(); }));
}

// A menu takes the pointer and closes elsewhere: the view it opened over hears no leave, and
// finds the pointer gone once the menu has closed.
TEST(SmallWidgetsTest, AHoverEndsWhenAMenuClosesWithThePointerElsewhere) {
  testing::useBundledTheme();
  QWidget window;
  window.resize(200, 120);
  auto* add = new AddButton("New task", &window);
  add->move(20, 20);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseMove(add, QPoint(11, 11));
  ASSERT_TRUE(QTest::qWaitFor([&] { return add->isHovered(); }));

  QMenu menu;
  menu.addAction(QStringLiteral("Rename"));
  menu.popup(add->mapToGlobal(QPoint(0, 30)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  QCursor::setPos(window.mapToGlobal(QPoint(150, 100)));
  menu.hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !add->isHovered(); }, 1000));

  // A menu that closes with the pointer back over the view leaves its hover on.
  QTest::mouseMove(add, QPoint(11, 11));
  ASSERT_TRUE(QTest::qWaitFor([&] { return add->isHovered(); }));
  menu.popup(add->mapToGlobal(QPoint(0, 30)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  QCursor::setPos(add->mapToGlobal(QPoint(11, 11)));
  menu.hide();
  QTest::qWait(20);
  EXPECT_TRUE(add->isHovered());
}

TEST(SmallWidgetsTest, TextLinkButtonIsAccentWhenPrimaryAndMutedOtherwise) {
  testing::useBundledTheme();
  QWidget row;
  row.setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(&row);
  auto* save = new TextLinkButton("save", true);
  auto* cancel = new TextLinkButton("cancel", false);
  layout->addWidget(save);
  layout->addWidget(cancel);
  row.show();
  testing::saveScreenshot(row, "text-link-buttons");
  EXPECT_GT(strongestSaturation(save->grab().toImage()), 100);
  EXPECT_LT(strongestSaturation(cancel->grab().toImage()), 10);
  EXPECT_EQ(save->font().weight(), 600);
  EXPECT_EQ(cancel->font().weight(), 400);
  QSignalSpy clicked(save, &TextLinkButton::clicked);
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
}

// The bounding box of what the logo paints on a transparent canvas.
QRect paintedArea(QSize canvas) {
  QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paintAppLogo(painter, canvas, Qt::white);
  painter.end();
  QRect area;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > 0) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

TEST(SmallWidgetsTest, LogoDrawsAtTheShorterSideCentredAndKeepsThinStrokesVisible) {
  const QRect wide = paintedArea({300, 100});
  EXPECT_NEAR(wide.center().x(), 150, 1);
  EXPECT_NEAR(wide.center().y(), 50, 1);
  // Nodes reach (83.5 + 19.25) / 213 of the side out from the centre, plus half a stroke.
  EXPECT_NEAR(wide.width(), 100 * 2 * (83.5 + 19.25 + 3.75) / 213, 3);
  EXPECT_EQ(paintedArea({100, 300}).size(), wide.size());
  // At 8 px the strokes would vanish without their minimum widths.
  EXPECT_FALSE(paintedArea({8, 8}).isEmpty());

  testing::useBundledTheme();
  QWidget row;
  row.setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(&row);
  for (qreal size : {20.0, 28.0, 30.0, 96.0}) layout->addWidget(new AppLogo(size));
  row.show();
  testing::saveScreenshot(row, "app-logo");
}

TEST(SmallWidgetsTest, ExternalLinksOpenOnlyWebAndMailAddresses) {
  QStringList opened;
  setUrlOpener([&](const QUrl& url) { opened << url.toString(); });
  const struct {
    const char* text;
    bool opens;
  } cases[] = {
      {"https://velmora.example/downloads.php", true},
      {"http://velmora.example/terms.php", true},
      {"HTTPS://velmora.example/privacy.php", true},
      {"mailto:help@velmora.example", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ms-settings:privacy", false},
      {"https://", false},
      {"not a url", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(openExternalLink(QString::fromLatin1(c.text)), c.opens) << c.text;
  EXPECT_EQ(opened.size(), 4);
  setUrlOpener(nullptr);
}

// The application's side of an engine that only records what is sent to the native side.
class RecordingEngine : public engine::AppEngine, public engine::BinaryMessenger {
 public:
  QWidget* view() override { return nullptr; }
  engine::BinaryMessenger& messenger() override { return *this; }
  void addNextFrameCallback(std::function<void()>) override {}
  void setExitRequestHandler(engine::ExitRequestHandler) override {}
  void setFrameworkErrorHandler(engine::FrameworkErrorHandler) override {}
  void presentFrameworkError(const engine::FrameworkError&) override {}
  const std::string& assetsFolder() const override { return folder_; }
  const std::vector<std::string>& entrypointArguments() const override { return arguments_; }

  void send(const std::string& channel, const std::string& message, engine::MessageReply reply) override {
    sent.emplace_back(channel, engine::decodeMethodCall(message));
    if (reply) reply(engine::encodeMethodResult(engine::MethodResult::success(true)));
  }
  void setMessageHandler(const std::string&, engine::MessageHandler) override {}

  std::vector<std::pair<std::string, engine::MethodCall>> sent;

 private:
  std::string folder_;
  std::vector<std::string> arguments_;
};

TEST(SmallWidgetsTest, ExternalLinksGoThroughTheEnginesUrlPlugin) {
  RecordingEngine host;
  engine::setAppEngine(&host);
  EXPECT_TRUE(openExternalLink("https://velmora.example/changelog.php?from=1.0 beta"));
  EXPECT_FALSE(openExternalLink("file:///etc/passwd"));
  engine::setAppEngine(nullptr);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].first, engine::kUrlLauncherChannel);
  EXPECT_EQ(host.sent[0].second.method, "openUrl");
  EXPECT_EQ(host.sent[0].second.arguments["url"], "https://velmora.example/changelog.php?from=1.0%20beta");
}

}  // namespace
}  // namespace velmora
