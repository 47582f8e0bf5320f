/*
 * Runs a ColorPicker in a shown window with simulated mouse and key input, and checks what it
 * reports through picked and hovered and what reaches the recent-colours storage. Values travel as
 * 64-bit integers: a small number is a palette index, a full ARGB number is a colour of its own,
 * and -1 is no colour. A palette pick is reported by index but remembered as ARGB. The storage is
 * a fake served through the container by profile generation, so a test can switch profiles under
 * an open picker. Each window must be gone before the container is.
 */
#include "app/ui/widgets/color_picker.h"

#include "app/ui/theme/application_theme.h"
#include "app/theme/color_rules.h"
#include "app/ui/widgets/color_swatch.h"
#include "tests/ui/theme/theme_test_support.h"
#include "tests/ui/widgets/fake_recent_colors_storage.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace velmora {
namespace {

using Colors = std::vector<std::int64_t>;

class ColorPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useBundledTheme();
    profiles.serve(container);
  }
  // Views go before the container whose holders they listen to.
  void TearDown() override { hosts.clear(); }

  // The picker in a window that takes its size, as its popup does.
  ColorPicker* showPicker(std::int64_t value, std::optional<QString> extra = std::nullopt) {
    auto host = std::make_unique<QWidget>();
    QPalette surface = host->palette();
    surface.setColor(QPalette::Window, paletteOf().preset.surface);
    host->setPalette(surface);
    host->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the window at the layout's size hint, so it grows by itself when the custom chooser
    // opens.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* picker = new ColorPicker(container, value, std::move(extra));
    layout->addWidget(picker);
    host->show();
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    // The host owns the picker through its layout, so the returned pointer stays good until
    // TearDown clears hosts.
    hosts.push_back(std::move(host));
    return picker;
  }

  // Matches the swatch's own value, not its colour: 1 finds palette entry 1, while 0xFF3B82F6, the
  // same colour, would find nothing and give null.
  static ColorSwatch* swatchOf(const ColorPicker& picker, std::int64_t value) {
    for (ColorSwatch* s : picker.paletteSwatches()) {
      if (s->value() == value) return s;
    }
    return nullptr;
  }

  static QWidget* part(const ColorPicker& picker, const char* name) {
    return picker.findChild<QWidget*>(QString::fromLatin1(name));
  }

  // Opens the custom chooser and waits for its size animation to end.
  static void openCustom(ColorPicker& picker) {
    // A failed ASSERT in here leaves only this helper; the calling test carries on with the
    // failure recorded.
    QTest::mouseClick(part(picker, "customToggle"), Qt::LeftButton);
    ASSERT_TRUE(picker.isCustomOpen());
    QLineEdit* hex = picker.hexField();
    ASSERT_TRUE(hex);
    // The chooser has grown to its full height once its lowest row shows whole.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hex->visibleRegion().boundingRect() == hex->rect(); }));
  }

  // Goes straight to the notifier, so a test can fill the list, and its storage, before a picker
  // exists.
  void pushRecent(std::int64_t argb) { container.notifier(recentColorsProvider).pushRecentColor(argb); }

  testing::FakeProfiles profiles;
  // Shares ownership of the first profile's storage, so it can still be inspected after
  // openAnother has made a second one current.
  std::shared_ptr<testing::FakeRecentColorsStorage> storage = profiles.storages[0];
  StateContainer container;
  std::vector<std::unique_ptr<QWidget>> hosts;
};

TEST_F(ColorPickerTest, PickingAPaletteEntryReportsItAndRemembersItsArgb) {
  ColorPicker* picker = showPicker(-1);
  QSignalSpy picked(picker, &ColorPicker::picked);
  EXPECT_EQ(picker->paletteSwatches().size(), 8u);
  EXPECT_TRUE(picker->recentSwatches().empty());

  QTest::mouseClick(swatchOf(*picker, 3), Qt::LeftButton);
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked[0][0].value<std::int64_t>(), 3);
  // Entry 3 was reported as 3, but its ARGB value is what is stored, so the memory doesn't depend
  // on palette positions.
  EXPECT_EQ(storage->stored, (Colors{0xFFF59E0B}));
  // The picker shows the new recent colour at once; picking it reports the ARGB value.
  ASSERT_EQ(picker->recentSwatches().size(), 1u);
  QTest::mouseClick(swatchOf(*picker, 1), Qt::LeftButton);
  QTest::mouseClick(swatchOf(*picker, 3), Qt::LeftButton);
  // The list after each pick: entry 3 gives {F59E0B}, entry 1 gives {3B82F6, F59E0B}, and entry 3
  // again moves to the front instead of appearing twice.
  EXPECT_EQ(storage->stored, (Colors{0xFFF59E0B, 0xFF3B82F6}));
  // Position 1 now holds 0xFF3B82F6. Picking it brings it to the front, as a palette pick would.
  QTest::mouseClick(picker->recentSwatches()[1], Qt::LeftButton);
  EXPECT_EQ(picked.back()[0].value<std::int64_t>(), 0xFF3B82F6);
  EXPECT_EQ(storage->stored, (Colors{0xFF3B82F6, 0xFFF59E0B}));
}

TEST_F(ColorPickerTest, ExtraOptionReportsNoColourAndLeavesTheRecentListAlone) {
  for (const char* label : {"No border", "Basic"}) {
    SCOPED_TRACE(label);
    ColorPicker* picker = showPicker(4, QString::fromLatin1(label));
    auto* none = picker->findChild<ColorSwatch*>("noColorSwatch");
    ASSERT_TRUE(none);
    // Of the two labels, only "Basic" yields a swatch without an icon.
    EXPECT_EQ(none->hasIcon(), QString(label) != "Basic");
    EXPECT_EQ(none->toolTip(), label);
    EXPECT_FALSE(none->isSelected());
    QSignalSpy picked(picker, &ColorPicker::picked);
    QTest::mouseClick(none, Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].value<std::int64_t>(), -1);
    // Both passes share one storage, so zero here on the second pass also covers the first.
    EXPECT_EQ(storage->writes, 0);
    // The swatch becomes selected through setValue, the way an owner would show the choice it
    // stored.
    picker->setValue(-1);
    EXPECT_TRUE(none->isSelected());
  }
}

TEST_F(ColorPickerTest, SelectionFollowsTheColourOfTheValue) {
  // Pushed before the picker is shown, so that the recent row has a front swatch to check in every
  // case.
  pushRecent(0xFF123456);
  // Selection goes by the colour a value resolves to: 0xFF3B82F6 marks entry 1 although it isn't
  // an index. Index 8 marks nothing, and neither does -1, as this picker has no extra option. The
  // "none" mark is -2 because -1 is itself a swatch value elsewhere.
  const struct {
    std::int64_t value;
    std::int64_t selectedPalette;  // -2: none
    bool recentSelected;
  } cases[] = {
      {0, 0, false}, {7, 0, false},  // entry 7 repeats entry 0's colour
      {0xFF3B82F6, 1, false},         // an ARGB value equal to a palette colour
      {0xFF123456, -2, true},         {8, -2, false},
      {-1, -2, false},
  };
  ColorPicker* picker = showPicker(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    picker->setValue(c.value);
    for (ColorSwatch* swatch : picker->paletteSwatches()) {
      EXPECT_EQ(swatch->isSelected(), swatch->value() == c.selectedPalette) << swatch->value();
    }
    EXPECT_EQ(picker->recentSwatches().front()->isSelected(), c.recentSelected);
  }
}

TEST_F(ColorPickerTest, HoverPreviewsTheSwatchAndEndsWhenThePointerLeaves) {
  ColorPicker* picker = showPicker(0);
  QSignalSpy hovered(picker, &ColorPicker::hovered);
  ColorSwatch* blue = swatchOf(*picker, 1);
  // Parks the pointer in the picker's bottom right corner, off the swatches, so that the next move
  // really enters the blue one.
  QTest::mouseMove(picker, QPoint(picker->width() - 2, picker->height() - 2));
  QTest::mouseMove(blue, blue->rect().center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return hovered.count() >= 1; }));
  EXPECT_EQ(hovered.back()[0].value<std::optional<std::int64_t>>(), std::optional<std::int64_t>(1));
  QTest::mouseMove(picker, QPoint(picker->width() - 2, picker->height() - 2));
  // Waits for at least two reports and looks at the last one, so extra reports on the way do no
  // harm. An empty optional means the preview has ended.
  ASSERT_TRUE(QTest::qWaitFor([&] { return hovered.count() >= 2; }));
  EXPECT_EQ(hovered.back()[0].value<std::optional<std::int64_t>>(), std::nullopt);
}

TEST_F(ColorPickerTest, CustomChooserDragsClampAndTheHexFieldFollows) {
  ColorPicker* picker = showPicker(2);  // #10B981
  QSignalSpy hovered(picker, &ColorPicker::hovered);
  openCustom(*picker);
  ASSERT_GE(hovered.count(), 1);
  // Opening the chooser previews its starting colour at once, as ARGB, although the picker was
  // given index 2.
  EXPECT_EQ(hovered[0][0].value<std::optional<std::int64_t>>(), std::optional<std::int64_t>(0xFF10B981));
  QLineEdit* hex = picker->hexField();
  ASSERT_TRUE(hex);
  EXPECT_EQ(hex->text(), "#10B981");
  testing::saveScreenshot(*picker, "color-picker-custom");

  QWidget* square = part(*picker, "saturationValueSquare");
  // Kept for comparison: the drag ends on white, from which no hue could be worked out, so the
  // chooser has to hold the hue by itself.
  const double hue = picker->customColor().hue;
  // A drag that starts inside and leaves above and to the left clamps to saturation 0, value 1.
  QTest::mousePress(square, Qt::LeftButton, {}, QPoint(square->width() / 2, 60));
  // Built by hand to place the pointer outside the square with the button held. Qt describes a
  // move during a drag as NoButton for the cause and LeftButton for the buttons that are down.
  QMouseEvent drag(QEvent::MouseMove, QPointF(-30, -40), square->mapToGlobal(QPointF(-30, -40)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(square, &drag);
  QTest::mouseRelease(square, Qt::LeftButton, {}, QPoint(-30, -40));
  EXPECT_DOUBLE_EQ(picker->customColor().saturation, 0);
  EXPECT_DOUBLE_EQ(picker->customColor().value, 1);
  EXPECT_DOUBLE_EQ(picker->customColor().hue, hue);
  EXPECT_EQ(hex->text(), "#FFFFFF");

  // At the bottom the value is 0, which is black at whatever saturation the x position gives.
  QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(square->width(), 120));
  EXPECT_EQ(hex->text(), "#000000");
  QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(square->width() / 4, 30));
  EXPECT_TRUE(QRegularExpression("^#[0-9A-F]{6}$").match(hex->text()).hasMatch()) << hex->text().toStdString();

  QWidget* hueStrip = part(*picker, "hueSlider");
  // Half the strip's width is half of 360 degrees. The tolerance of 1 allows for the position
  // being a whole pixel.
  QTest::mouseClick(hueStrip, Qt::LeftButton, {}, QPoint(hueStrip->width() / 2, 7));
  EXPECT_NEAR(picker->customColor().hue, 180, 1);
  // The latest preview must carry the very colour the chooser now holds, so hovered has kept up
  // with the strip.
  EXPECT_EQ(hovered.back()[0].value<std::optional<std::int64_t>>(),
            std::optional<std::int64_t>(argbOf(picker->customColor().toColor())));
}

TEST_F(ColorPickerTest, TypedHexMovesTheChooserKeepsTheTextAndEnterPicksIt) {
  ColorPicker* picker = showPicker(-1);
  openCustom(*picker);
  QLineEdit* hex = picker->hexField();
  // With everything selected, the first key replaces the old text instead of adding to it.
  hex->selectAll();
  QTest::keyClicks(hex, "#abc");
  EXPECT_EQ(hex->text(), "#abc");
  // Three digits are doubled, abc to AABBCC, and made opaque. The field keeps "#abc" all the same,
  // since rewriting it would disturb the typing.
  EXPECT_EQ(picker->customColor().toColor().rgba(), 0xFFAABBCCu);
  QTest::keyClicks(hex, "x");  // not a colour: ignored, text stays as typed
  EXPECT_EQ(hex->text(), "#abcx");
  EXPECT_EQ(picker->customColor().toColor().rgba(), 0xFFAABBCCu);

  QSignalSpy picked(picker, &ColorPicker::picked);
  // Enter picks the last colour that could be read, AABBCC, even though the field now says
  // "#abcx".
  QTest::keyClick(hex, Qt::Key_Return);
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked[0][0].value<std::int64_t>(), 0xFFAABBCC);
  EXPECT_EQ(storage->stored, (Colors{0xFFAABBCC}));

  QTest::mouseClick(picker->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
  EXPECT_EQ(picked.count(), 2);

  // Created only now, so that it holds just the reports made by closing the chooser.
  QSignalSpy hovered(picker, &ColorPicker::hovered);
  QTest::mouseClick(part(*picker, "customToggle"), Qt::LeftButton);
  EXPECT_FALSE(picker->isCustomOpen());
  ASSERT_GE(hovered.count(), 1);
  EXPECT_EQ(hovered.back()[0].value<std::optional<std::int64_t>>(), std::nullopt);
  // isCustomOpen is false straight after the click, but the square may stay visible for a while,
  // hence the wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !part(*picker, "saturationValueSquare")->isVisible(); }));
}

TEST_F(ColorPickerTest, AfterAProfileSwitchPicksGoToTheNewProfileOnly) {
  pushRecent(0xFF10B981);
  ColorPicker* picker = showPicker(0);
  ASSERT_EQ(picker->recentSwatches().size(), 1u);
  // Marks the first storage closed, after which a write to it fails the test, then raises the
  // generation from 0 to 1 so that the container serves storages[1].
  profiles.openAnother(container, {0xFF000001});
  // The open picker now shows the new profile's list.
  ASSERT_EQ(picker->recentSwatches().size(), 1u);
  EXPECT_EQ(picker->recentSwatches()[0]->value(), 0xFF000001);

  QTest::mouseClick(swatchOf(*picker, 5), Qt::LeftButton);
  // Entry 5 is 0xFFEF4444 and goes in front of the colour the new profile already had.
  EXPECT_EQ(profiles.storages[1]->stored, (Colors{0xFFEF4444, 0xFF000001}));
  EXPECT_EQ(storage->stored, (Colors{0xFF10B981}));
  EXPECT_EQ(picker->recentSwatches().size(), 2u);
}

TEST_F(ColorPickerTest, RendersWithRecentColours) {
  // Pushed oldest first, so the row is expected in the reverse order. The literals are unsigned,
  // so they stay positive when widened to 64 bits.
  for (std::int64_t argb : {0xFF22D3EE, 0xFFFACC15, 0xFFA3E635}) pushRecent(argb);
  ColorPicker* picker = showPicker(1, QStringLiteral("No color"));
  testing::saveScreenshot(*picker, "color-picker");

  // Each swatch shows its own colour, the recent row newest first (sampled off the centre, where
  // the selected one draws its tick).
  const QImage image = picker->grab().toImage();
  // Reads the pixel three tenths in from the swatch's left and top edges, (9, 9) for a 30 pixel
  // swatch, mapped into the picker's image. Alpha is forced to FF so that the result compares with
  // opaque ARGB values.
  const auto drawnAt = [&](const ColorSwatch* swatch) {
    const QRect r = swatch->rect();
    const QPoint inside(r.left() + r.width() * 3 / 10, r.top() + r.height() * 3 / 10);
    return static_cast<std::int64_t>(image.pixel(swatch->mapTo(picker, inside)) | 0xFF000000u);
  };
  Colors recentDrawn;
  for (const ColorSwatch* swatch : picker->recentSwatches()) recentDrawn.push_back(drawnAt(swatch));
  EXPECT_EQ(recentDrawn, (Colors{0xFFA3E635, 0xFFFACC15, 0xFF22D3EE}));
  const auto palette = picker->paletteSwatches();
  ASSERT_GT(palette.size(), 1u);
  for (const ColorSwatch* swatch : palette) {
    if (swatch->value() < 0) continue;  // "No color" draws its crossed-out mark
    EXPECT_EQ(drawnAt(swatch), static_cast<std::int64_t>(swatch->color().rgb() | 0xFF000000u)) << swatch->value();
  }
}

}  // namespace
}  // namespace velmora
