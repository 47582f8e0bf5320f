/*
 * Paints a bordered panel with two reassuring texts and, below them, a button that shows the data
 * folder's path. The constructor builds the fixed part once, and fillPathRow fills the button
 * according to the copied flag. A click puts the path on the clipboard; the first one also sets
 * the flag and refills the button with the confirmation. The flag belongs to the caller, so a note
 * built later on the same state opens with the confirmation.
 */
#include "app/update/views/data_safety_note.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/layout_emptying.h"
#include "app/update/views/update_text.h"

namespace velmora {
namespace {

constexpr int kMaxPathLines = 4;

// A path broken anywhere (paths rarely have blanks), at most four lines, the last one cut with an
// ellipsis, so that a deep folder cannot push the buttons off the screen.
class PathText : public QWidget {
 public:
  PathText(QString text, QColor color) : text_(std::move(text)), color_(std::move(color)) {
    setFont(themeFont(FontFace::body, 400, 11));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  bool hasHeightForWidth() const override { return true; }
  // The number of wrapped lines times the line spacing: a path that wraps into three lines at a
  // spacing of 15 needs 45 pixels.
  int heightForWidth(int width) const override { return static_cast<int>(lines(width).size()) * fontMetrics().lineSpacing(); }
  QSize sizeHint() const override { return {240, heightForWidth(240)}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(color_);
    painter.setFont(font());
    int y = fontMetrics().ascent();
    for (const QString& line : lines(width())) {
      painter.drawText(0, y, line);
      y += fontMetrics().lineSpacing();
    }
  }

 private:
  // Both heightForWidth and paintEvent break the text here, so the height asked for matches the
  // lines drawn at the same width.
  QStringList lines(int width) const {
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(std::max(width, 1));
      // With three lines taken, the fourth gets the whole rest of the path, which elidedText
      // shortens only if it is wider than the line.
      if (result.size() == kMaxPathLines - 1) {
        result << fontMetrics().elidedText(text_.mid(line.textStart()), Qt::ElideRight, std::max(width, 1));
        break;
      }
      result << text_.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return result;
  }

  QString text_;
  QColor color_;
};

}  // namespace

// The state is held by reference, so it must outlive the note.
DataSafetyNote::DataSafetyNote(QString dataFolder, DataSafetyNoteState& state, QWidget* parent)
    : QWidget(parent), dataFolder_(std::move(dataFolder)), state_(state), pathRow_(new QPushButton) {
  const ThemePalette& palette = paletteOf(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->setSpacing(6);
  layout->addWidget(updateText(QStringLiteral("Nothing of yours is gone."), 600, 12.5, palette.preset.text));
  layout->addWidget(updateText(QStringLiteral("Your brainstorms, boards and week plans stay on this computer and open "
                                              "again as soon as the new version is installed."),
                               400, 12, palette.preset.textSecondary));
  pathRow_->setObjectName(QStringLiteral("dataFolderPath"));
  pathRow_->setCursor(Qt::PointingHandCursor);
  pathRow_->setFlat(true);
  pathRow_->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 6px; }"
                                         "QPushButton:hover { background: %1; }")
                              .arg(palette.preset.raised.name()));
  // fillPathRow casts the button's layout to QHBoxLayout, so this one must be in place before the
  // first fill.
  new QHBoxLayout(pathRow_);
  layout->addSpacing(4);
  layout->addWidget(pathRow_);
  fillPathRow();
  connect(pathRow_, &QPushButton::clicked, this, [this] {
    QGuiApplication::clipboard()->setText(dataFolder_);
    // Later clicks copy the path again but leave the row alone, since it already shows the
    // confirmation.
    if (state_.copied) return;
    state_.copied = true;
    fillPathRow();
  });
}

void DataSafetyNote::fillPathRow() {
  const ThemePalette& palette = paletteOf(this);
  auto* row = static_cast<QHBoxLayout*>(pathRow_->layout());
  emptyLayout(*row, LeavingWidgets::deleted);
  row->setContentsMargins(6, 5, 6, 5);
  row->setSpacing(8);
  if (state_.copied) {
    row->addWidget(updateIcon(icons::check, 13, resolveAccentColor(palette)), 0, Qt::AlignTop);
    auto* copied = updateText(QStringLiteral("Path copied"), 400, 11, palette.preset.textMuted);
    copied->setObjectName(QStringLiteral("pathText"));
    copied->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(copied, 1);
  } else {
    row->addWidget(updateIcon(icons::duplicate, 13, palette.preset.textMuted), 0, Qt::AlignTop);
    row->addWidget(new PathText(dataFolder_, palette.preset.textMuted), 1);
  }
  // The labels let the mouse through to the button; PathText is no QLabel and sets this for
  // itself.
  for (QLabel* label : pathRow_->findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A push button works out its size hint from its own text and icon, not from a layout inside it,
  // so the row's minimum height is set as a floor after each fill.
  pathRow_->setMinimumHeight(row->minimumSize().height());
}

void DataSafetyNote::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.surface);
  // The pen is centred on the outline, so half a pixel of inset keeps the line on whole pixels: a
  // 100 by 60 note draws from 0.5 to 99.5 and from 0.5 to 59.5.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace velmora
