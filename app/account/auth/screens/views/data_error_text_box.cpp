#include "app/account/auth/screens/views/data_error_text_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {

namespace {

constexpr int kErrorBoxPadding = 10;

}  // namespace

DataErrorTextBox::DataErrorTextBox(QWidget* parent) : QWidget(parent) {
  setFont(themeFont(FontFace::body, 400, 11));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void DataErrorTextBox::setText(const QString& text) {
  text_ = text;
  updateGeometry();
  update();
}

QStringList DataErrorTextBox::linesFor(int textWidth) const {
  QStringList lines;
  if (textWidth <= 0 || text_.isEmpty()) return lines;
  QString flat = text_;
  flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(flat, font());
  // Paths and ids have no spaces to break at.
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(textWidth);
    if (lines.size() == kMaxLines - 1) {
      // The last line takes whatever is left, cut at the width.
      QString rest = flat.mid(line.textStart());
      rest.replace(QChar::LineSeparator, QLatin1Char(' '));
      lines << QFontMetrics(font()).elidedText(rest.trimmed(), Qt::ElideRight, textWidth);
      break;
    }
    lines << flat.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
  }
  layout.endLayout();
  return lines;
}

QStringList DataErrorTextBox::shownLines() const { return linesFor(width() - 2 * kErrorBoxPadding); }

int DataErrorTextBox::heightForWidth(int width) const {
  const int count = std::max<int>(1, static_cast<int>(linesFor(width - 2 * kErrorBoxPadding).size()));
  return count * QFontMetrics(font()).lineSpacing() + 2 * kErrorBoxPadding;
}

QSize DataErrorTextBox::sizeHint() const { return {380, heightForWidth(380)}; }

void DataErrorTextBox::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.field);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.setPen(palette.preset.textSecondary);
  painter.setFont(font());
  const QFontMetrics metrics(font());
  int y = kErrorBoxPadding;
  for (const QString& line : shownLines()) {
    painter.drawText(QRect(kErrorBoxPadding, y, width() - 2 * kErrorBoxPadding, metrics.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignVCenter, line);
    y += metrics.lineSpacing();
  }
}

}  // namespace velmora
