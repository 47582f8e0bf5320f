/*
 * Edits three colours and shows at once what palette follows from them. A picked colour or a reset
 * goes through setColors(), which stores the colours in the editor, updates the rows and calls
 * refresh() to derive the palette anew for the contrast checks and the preview. Nothing reaches
 * the settings until the save button hands the three colours to the notifier. The accent comes
 * from outside through setAccent() and matters to the preview alone.
 */
#include "app/account/settings/appearance/views/custom_colors_editor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/model/settings/app_settings_notifier.h"
#include "app/account/settings/appearance/contrast_ratio.h"
#include "app/account/settings/appearance/views/contrast_row.h"
#include "app/account/settings/appearance/views/custom_color_row.h"
#include "app/account/settings/appearance/views/editor_button.h"
#include "app/account/settings/appearance/views/palette_preview.h"
#include "app/theme/theme_preset.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {
namespace {
constexpr int kPreviewFrameWidth = 240;
constexpr int kPreviewFramePadding = 12;

// The raised, outlined frame around the preview.
class PreviewFrame : public QWidget {
 public:
  // The layout makes the preview a child of this frame. Of the 240 px width, 12 px go on either
  // side, which leaves 216 px for the preview.
  explicit PreviewFrame(QWidget* preview) {
    setFixedWidth(kPreviewFrameWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPreviewFramePadding, kPreviewFramePadding, kPreviewFramePadding, kPreviewFramePadding);
    layout->addWidget(preview);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ThemePreset& palette = paletteOf(this).preset;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.raised);
    // Half a pixel inwards puts the 1 px outline fully inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
};

// Names two colours of a preset through member pointers, so that one rule can be applied to any
// palette, and the ratio they should reach.
struct ContrastCheckRule {
  const char* label;
  QColor ThemePreset::*first;
  QColor ThemePreset::*second;
  double minimum;
};

// The order here is the order of the rows on screen, and the count must match checks_, which is
// indexed in step with it. Text needs the strictest ratio; the card merely has to stand out from
// the page.
constexpr std::array<ContrastCheckRule, 3> kContrastChecks{{
    {"Text on card", &ThemePreset::text, &ThemePreset::card, 4.5},
    {"Secondary text on card", &ThemePreset::textSecondary, &ThemePreset::card, 3},
    {"Card on page", &ThemePreset::card, &ThemePreset::page, 1.1},
}};

double checkedRatio(const ContrastCheckRule& rule, const ThemePreset& palette) {
  return contrastRatio(palette.*rule.first, palette.*rule.second);
}
}  // namespace

// By the WCAG formula, this card on this page gives about 1.2:1, just above the 1.1 that the last
// check asks for.
CustomColorsEditor::Colors CustomColorsEditor::defaultColors() {
  return {QColor::fromRgb(0x0A, 0x0A, 0x0A), QColor::fromRgb(0x1F, 0x1F, 0x1F), QColor::fromRgb(0xF2, 0xF2, 0xF2)};
}

CustomColorsEditor::CustomColorsEditor(StateContainer& container, const std::optional<std::string>& storedColors,
                                       QColor accent, QWidget* parent)
    : QWidget(parent), container_(container), colors_(defaultColors()), accent_(accent) {
  // Missing or unreadable stored colours give no palette, and the defaults set above stay.
  if (const std::optional<ThemePreset> stored = parseCustomPalette(storedColors)) {
    colors_ = {stored->page, stored->card, stored->text};
  }
  const ThemePreset derived = buildCustomPalette(colors_.page, colors_.card, colors_.text);

  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const std::array<std::pair<QString, QString>, 3> rowTexts{{
      {QStringLiteral("Page"), QStringLiteral("Background and canvas")},
      {QStringLiteral("Card"), QStringLiteral("Cards, nodes, dialogs")},
      {QStringLiteral("Text"), QStringLiteral("Everything else follows from these")},
  }};
  const std::array<QColor, 3> initial{colors_.page, colors_.card, colors_.text};
  // Index 0 is the page, 1 the card and 2 the text. The texts, the initial colours, the handler
  // below, setColors() and the row accessors all rely on this order.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rows_[i] = new CustomColorRow(container, rowTexts[i].first, rowTexts[i].second, initial[i]);
    connect(rows_[i], &CustomColorRow::changed, this, [this, i](const QColor& color) {
      // Changes one colour in a copy and passes on the whole set, so the other two keep their
      // current values.
      Colors next = colors_;
      (i == 0 ? next.page : i == 1 ? next.card : next.text) = color;
      setColors(next);
    });
    column->addWidget(rows_[i]);
  }
  // The layout adds its own 8 px between the rows around a spacer, so a spacer of 4 gives 12 in
  // total. The 14 px gap before the buttons is made the same way.
  column->addSpacing(12 - column->spacing());
  for (std::size_t i = 0; i < checks_.size(); ++i) {
    checks_[i] = new ContrastRow(QString::fromUtf8(kContrastChecks[i].label), checkedRatio(kContrastChecks[i], derived),
                                 kContrastChecks[i].minimum);
    column->addWidget(checks_[i]);
  }
  column->addSpacing(14 - column->spacing());
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  save_ = new EditorButton(QStringLiteral("Save and use"), true);
  reset_ = new EditorButton(QStringLiteral("Reset"), false);
  buttons->addWidget(save_);
  buttons->addWidget(reset_);
  buttons->addStretch(1);
  column->addLayout(buttons);
  column->addStretch(1);

  preview_ = new PalettePreview({derived, accent_});
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(20);
  layout->addLayout(column, 1);
  layout->addWidget(new PreviewFrame(preview_), 0, Qt::AlignTop);

  connect(save_, &EditorButton::clicked, this, [this] {
    // The colours are read at the click, so the latest edits are the ones saved.
    container_.notifier(appSettingsProvider).saveCustomColors(colors_.page, colors_.card, colors_.text);
  });
  // Only the editor's own colours go back; what is stored stays as it is.
  connect(reset_, &EditorButton::clicked, this, [this] { setColors(defaultColors()); });
}

void CustomColorsEditor::setAccent(const QColor& accent) {
  accent_ = accent;
  refresh();
}

// The rows do not emit changed when set, so this does not call itself again. The refresh comes
// last, as it derives from the colours stored first.
void CustomColorsEditor::setColors(Colors colors) {
  colors_ = std::move(colors);
  rows_[0]->setColor(colors_.page);
  rows_[1]->setColor(colors_.card);
  rows_[2]->setColor(colors_.text);
  refresh();
}

// Recomputes everything, even for a new accent; rows with an equal ratio and a preview with an
// equal palette skip their repaint.
void CustomColorsEditor::refresh() {
  const ThemePreset derived = buildCustomPalette(colors_.page, colors_.card, colors_.text);
  for (std::size_t i = 0; i < checks_.size(); ++i) checks_[i]->setRatio(checkedRatio(kContrastChecks[i], derived));
  preview_->setPalette({derived, accent_});
}

}  // namespace velmora
