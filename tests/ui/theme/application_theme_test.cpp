/*
 * Checks the application-wide theme by rendering real widgets and comparing single pixels with the
 * colours of the applied preset. Every test loads the bundled theme first, since the theme is
 * shared by the whole process and would otherwise carry over from the test before. A sample page
 * gathers a panel, a card, text and the standard controls, and is built anew for each preset.
 * Other tests cover a theme change with windows open, how the accent is adapted to its background,
 * and the toolkit's file dialog.
 */
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/theme/qt_theme.h"

#include "tests/ui/theme/theme_test_support.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Changes the theme of the whole application, not of one widget, so widgets that already exist are
// affected too.
void applyPreset(const ThemePreset& preset, QRgb accent = kDefaultAccent) {
  applyTheme({preset, QColor::fromRgba(accent)});
}

const ThemePreset& preset(const char* id) { return presetPalette(std::string(id), true); }

// The point is in the widget's own coordinates. The result is an ARGB value with full alpha for
// opaque widgets, which is why the expected colours start with 0xFF.
QRgb pixelAt(QWidget& widget, QPoint point) { return widget.grab().toImage().pixel(point); }

// A side panel as the frame paints one: `panel` with a `border` edge.
class PanelSample : public QWidget {
 public:
  // The fixed width keeps the panel from stretching, so the left edge of the page shows the panel
  // at any window width.
  PanelSample() { setFixedWidth(168); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePreset& p = paletteOf(this).preset;
    QPainter painter(this);
    painter.fillRect(rect(), p.panel);
    // The last column is the edge, and the fill before it would cover the line if the two were
    // swapped.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), p.border);
    const QStringList rows{"Brainstorms", "Boards", "Week plan"};
    const icons::Icon rowIcons[] = {icons::brainstorm, icons::board, icons::calendar};
    for (int i = 0; i < rows.size(); ++i) {
      // Rows are 32 high at steps of 36, so they start at 16, 52 and 88 with gaps of 4. The width
      // leaves 8 px on each side plus 1 for the edge: 168 - 17 = 151.
      const QRect row(8, 16 + i * 36, width() - 17, 32);
      const bool selected = i == 1;
      if (selected) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.raisedStrong);
        painter.drawRoundedRect(row, 8, 8);
      }
      drawIcon(painter, QRectF(row.left() + 8, row.top(), 20, row.height()), rowIcons[i],
               selected ? resolveAccentColor(paletteOf(this)) : p.textSecondary, 15);
      painter.setFont(themeFont(FontFace::body, selected ? 500 : 400, 13));
      painter.setPen(selected ? p.text : p.textSecondary);
      // The text starts 36 px into the row: 8 before the icon, 20 for its box and 8 behind it.
      painter.drawText(row.adjusted(36, 0, 0, 0), Qt::AlignVCenter, rows[i]);
    }
  }
};

// Copies font and colour from the theme in force at the time of the call. The label is not tied to
// later changes, so the theme has to be applied before the label is built.
QLabel* styled(const QString& text, TextRole role) {
  auto* label = new QLabel(text);
  const TextStyle& style = currentThemeData().text(role);
  label->setFont(style.font());
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, style.color);
  label->setPalette(pal);
  return label;
}

// One page of the program's look: page, panel, card, text styles, accent and the standard controls.
std::unique_ptr<QWidget> themeSample() {
  auto page = std::make_unique<QWidget>();
  // Has the page paint its background from the palette, which the check of the bottom right corner
  // reads.
  page->setAutoFillBackground(true);
  page->resize(760, 460);
  auto* row = new QHBoxLayout(page.get());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(new PanelSample);

  auto* content = new QVBoxLayout;
  content->setContentsMargins(28, 24, 28, 24);
  content->setSpacing(14);
  row->addLayout(content, 1);
  content->addWidget(styled("Sprint board", TextRole::displaySmall));
  content->addWidget(styled("// " + paletteOf().preset.name.toLower() + " preset", TextRole::bodySmall));

  auto* card = new QFrame;
  // Marks the frame as a card for the theme. The test also finds it by this property, as labels
  // and dividers are frames too.
  card->setProperty(kSurfaceRoleProperty, "card");
  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(16, 14, 16, 14);
  cardLayout->setSpacing(6);
  cardLayout->addWidget(styled("Write the release notes", TextRole::titleLarge));
  cardLayout->addWidget(styled("Collect the changes of the week and send them round.", TextRole::bodyMedium));
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  cardLayout->addWidget(divider);
  auto* checks = new QHBoxLayout;
  auto* done = new QCheckBox("Draft");
  done->setChecked(true);
  checks->addWidget(done);
  checks->addWidget(new QCheckBox("Review"));
  auto* radio = new QRadioButton("High");
  radio->setChecked(true);
  checks->addWidget(radio);
  checks->addWidget(new QRadioButton("Low"));
  checks->addStretch();
  cardLayout->addLayout(checks);
  content->addWidget(card);

  auto* field = new QLineEdit;
  field->setPlaceholderText("Task title");
  content->addWidget(field);

  auto* controls = new QHBoxLayout;
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setValue(60);
  controls->addWidget(slider, 1);
  auto* progress = new QProgressBar;
  progress->setValue(35);
  controls->addWidget(progress, 1);
  content->addLayout(controls);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cancel = new QPushButton("Cancel");
  setButtonVariant(cancel, ButtonVariant::text);
  auto* later = new QPushButton("Later");
  setButtonVariant(later, ButtonVariant::outlined);
  buttons->addWidget(cancel);
  buttons->addWidget(later);
  // Has to stay the last push button added, because the test takes the last one found and expects
  // the accent colour on it. The two before it are given other variants.
  buttons->addWidget(new QPushButton("Create"));
  content->addLayout(buttons);
  content->addStretch();
  return page;
}

TEST(ApplicationThemeTest, EveryPresetRendersPagePanelCardTextAndAccent) {
  testing::useBundledTheme();
  std::vector<ThemePreset> presets = builtInPresets();
  // Adds a palette made from three colours to the built-in ones. It passes through its text form
  // and back, and the result is dereferenced at once, so this text has to parse.
  presets.push_back(*parseCustomPalette(customColorsText(QColor(0x10, 0x14, 0x12), QColor(0x1C, 0x24, 0x20),
                                                         QColor(0xE6, 0xEE, 0xE9))));
  for (const ThemePreset& p : presets) {
    SCOPED_TRACE(p.id.toStdString());
    // Comes before the page is built, because the sample's labels copy their style on creation.
    applyPreset(p);
    auto page = themeSample();
    page->show();
    const QImage image = page->grab().toImage();
    testing::saveScreenshot(*page, "theme-" + p.id);
    // Four pixels in from the corner lies within the content's margins of 28 and 24, so no control
    // can cover the page colour there.
    EXPECT_EQ(image.pixel(page->width() - 4, page->height() - 4), p.page.rgba());
    // The panel's rows begin at x = 8 and end at y = 120, so this spot near the bottom left is
    // bare panel.
    EXPECT_EQ(image.pixel(4, page->height() - 4), p.panel.rgba());
    // Merely a starting value that may be some other frame; the loop replaces it with the one
    // marked as a card.
    auto* card = page->findChild<QFrame*>(QString(), Qt::FindChildrenRecursively);
    for (QFrame* frame : page->findChildren<QFrame*>()) {
      if (frame->property(kSurfaceRoleProperty) == "card") card = frame;
    }
    const QImage cardImage = card->grab().toImage();
    EXPECT_EQ(cardImage.pixel(card->width() / 2, 0), p.border.rgba());
    // Six pixels from the right edge is inside the card's margin of 16, clear of text and of the
    // border.
    EXPECT_EQ(cardImage.pixel(card->width() - 6, card->height() / 2), p.card.rgba());
    auto* create = page->findChildren<QPushButton*>().back();
    // At x = 4 the sample is past the button's edge but still left of its label, so it reads the
    // fill.
    EXPECT_EQ(create->grab().toImage().pixel(4, create->height() / 2), kDefaultAccent);
  }
}

TEST(ApplicationThemeTest, AThemeChangeRestylesEveryOpenWindow) {
  testing::useBundledTheme("dunkel");
  QWidget first;
  first.setAutoFillBackground(true);
  first.resize(120, 80);
  QWidget second;
  second.setAutoFillBackground(true);
  auto* button = new QPushButton("Go", &second);
  button->move(10, 10);
  second.resize(120, 80);
  first.show();
  second.show();
  EXPECT_EQ(pixelAt(first, {100, 70}), preset("dunkel").page.rgba());

  // Created after the first theme is in place, so it counts just the change under test. Exactly
  // one signal is expected although preset and accent change together.
  QSignalSpy changed(&ApplicationTheme::instance(), &ApplicationTheme::changed);
  applyPreset(preset("papier"), 0xFF10B981);
  EXPECT_EQ(changed.count(), 1);
  // Neither window is touched after the change. The point (100, 70) is near the bottom right of
  // 120 × 80, away from the button placed at (10, 10).
  EXPECT_EQ(pixelAt(first, {100, 70}), preset("papier").page.rgba());
  EXPECT_EQ(pixelAt(second, {100, 70}), preset("papier").page.rgba());
  EXPECT_EQ(pixelAt(*button, {3, button->height() / 2}), 0xFF10B981);
  EXPECT_TRUE(paletteOf(button) == (ThemePalette{preset("papier"), QColor(0x10, 0xB9, 0x81)}));
}

TEST(ApplicationThemeTest, NeutralAccentOnLightReachesButtonsAndTheFocusedField) {
  testing::useBundledTheme();
  // This light grey would hardly stand out on the light preset. The checks expect the darker
  // 0xFF4D4D4D in its place, on the button and on the focused field alike.
  applyPreset(preset("hell"), 0xFFD4D4D4);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* button = new QPushButton("Save");
  auto* field = new QLineEdit;
  auto* other = new QLineEdit;
  layout->addWidget(button);
  layout->addWidget(field);
  layout->addWidget(other);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // A widget has keyboard focus only in the active window, so the focus checks depend on this
  // call.
  window.activateWindow();
  // Parks the focus elsewhere, so the field is first seen without it and its border has the
  // preset's plain colour.
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(pixelAt(*button, {3, button->height() / 2}), 0xFF4D4D4Du);
  EXPECT_EQ(pixelAt(*field, {field->width() / 2, 0}), preset("hell").border.rgba());
  field->setFocus();
  QApplication::processEvents();
  // The same edge pixel as before now has the adapted accent, while the empty middle of the field
  // keeps its fill.
  EXPECT_EQ(pixelAt(*field, {field->width() / 2, 0}), 0xFF4D4D4Du);
  EXPECT_EQ(pixelAt(*field, {field->width() / 2, field->height() / 2}), preset("hell").field.rgba());
}

TEST(ApplicationThemeTest, ButtonTextOnABrightAccentIsDark) {
  testing::useBundledTheme();
  applyPreset(preset("dunkel"), 0xFFFACC15);
  // Broad letters with upright strokes, so the scan along the middle row is sure to cross some
  // text.
  QPushButton button("MMMM");
  button.show();
  const QImage image = button.grab().toImage();
  int darkest = 255;
  for (int x = 0; x < image.width(); ++x) {
    // Keeps the darkest grey value of the row. The accent itself comes to about 191, far above the
    // limit of 0x30 (48), so dark text has to be what brings the value down.
    darkest = std::min(darkest, qGray(image.pixel(x, image.height() / 2)));
  }
  EXPECT_LT(darkest, 0x30);
  EXPECT_EQ(image.pixel(3, image.height() / 2), 0xFFFACC15u);
}

// The toolkit's own file dialog, as export and import open it: words on its buttons, no floppy or
// red cross, and its tools drawn from the program's icon font in one quiet colour instead of the
// toolkit's coloured clip art.
TEST(ApplicationThemeTest, AFileDialogHasNoButtonIconsAndItsToolsInTheThemesIconColour) {
  testing::useBundledTheme();
  QFileDialog dialog(nullptr, QStringLiteral("Import"), QDir::tempPath());
  // Has to be set before the dialog is shown. A native dialog would have no Qt child widgets to
  // look through.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.show();
  QApplication::processEvents();
  int buttons = 0;
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (!button->isVisible()) continue;
    ++buttons;
    EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
  }
  // Without a minimum count the loop would pass even if it had found no visible button.
  EXPECT_GE(buttons, 2);
  const QColor quiet = currentThemeData().palette.preset.textSecondary;
  int tools = 0;
  for (const QToolButton* tool : dialog.findChildren<QToolButton*>()) {
    // Hidden tools and tools without an icon are left out of the count as well, so the minimum at
    // the end speaks of icons that were really compared.
    if (!tool->isVisible() || tool->icon().isNull()) continue;
    ++tools;
    const QImage glyph = tool->icon().pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < glyph.height(); ++y) {
      for (int x = 0; x < glyph.width(); ++x) {
        const QColor seen = glyph.pixelColor(x, y);
        // Pixels less than half covered are skipped: at low alpha, rounding can distort the colour
        // recovered from the edge of a glyph.
        if (seen.alpha() < 128) continue;
        // Sums the channel differences and allows 12 in all, enough for rounding but not for a
        // coloured icon. The first bad pixel ends the test, which avoids one message per pixel.
        ASSERT_LE(std::abs(seen.red() - quiet.red()) + std::abs(seen.green() - quiet.green()) +
                      std::abs(seen.blue() - quiet.blue()),
                  12)
            << tool->toolTip().toStdString() << " at " << x << "," << y;
      }
    }
  }
  EXPECT_GE(tools, 4) << "back, forward, up, new folder and the two views";
}

}  // namespace
}  // namespace velmora
