#include "app/library/search/views/search_results_panel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <utility>

#include "app/library/search/views/search_panel_rows.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"

namespace velmora {
namespace {

// The most characters of a query that the "nothing named" line quotes: the line shows one line
// of it at most, and laying out a pasted text of megabytes would hold the window.
constexpr qsizetype kQuotedQueryLength = 200;

// One line that fits its width, cut with "…": a long pasted query would otherwise wrap over
// the whole panel and past the window.
class OneLineLabel final : public QLabel {
 public:
  OneLineLabel(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWordWrap(false);
    fit();
  }
  const QString& fullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit();
  }
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) fit();
  }

 private:
  void fit() {
    const int room = contentsRect().width();
    setText(room > 0 ? fontMetrics().elidedText(full_, Qt::ElideRight, room) : full_);
  }
  QString full_;
};

// The query as one line: cut to what the line can show, line breaks and other control
// characters as spaces.
QString quotedQuery(const QString& text) {
  QString quoted = text.left(kQuotedQueryLength);
  for (QChar& c : quoted) {
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
  }
  return text.size() > kQuotedQueryLength ? quoted + QChar(0x2026) : quoted;
}

}  // namespace

SearchResultsPanel::SearchResultsPanel(std::function<void(int)> onHover, std::function<void(int)> onOpen, QWidget* parent)
    : QWidget(parent), onHover_(std::move(onHover)), onOpen_(std::move(onOpen)) {
  setObjectName(QStringLiteral("searchResults"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 6, 0, 6);
  layout_->setSpacing(0);
}

void SearchResultsPanel::showContent(const Content& content) {
  const bool sameRows = filled_ && content.text == shown_.text && content.hits == shown_.hits;
  shown_ = content;
  filled_ = true;
  if (!sameRows) fill(content);
  for (SearchPanelRow* row : rows_) row->setHighlighted(row->index() == content.selected);
  // Summed here: the layout of a panel not yet shown still answers with its old contents.
  int height = layout_->contentsMargins().top() + layout_->contentsMargins().bottom();
  for (QWidget* child : children_) {
    height += child->minimumHeight() > 0 ? child->minimumHeight() : child->sizeHint().height();
  }
  resize(width(), height);
}

QString SearchResultsPanel::message() const {
  // Every line of the panel is a OneLineLabel (addLine); its text on screen may be cut.
  return message_ ? static_cast<const OneLineLabel*>(message_)->fullText() : QString();
}

QLabel* SearchResultsPanel::addLine(const QString& text, int pixelSize, int weight) {
  auto* label = new OneLineLabel(text, this);
  label->setFont(themeFont(FontFace::body, weight, pixelSize));
  label->setContentsMargins(14, 8, 14, 8);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(paletteOf(this).preset.textMuted.name()));
  layout_->addWidget(label);
  children_.push_back(label);
  return label;
}

void SearchResultsPanel::fill(const Content& content) {
  // The rows may be handling the pointer event that led here: they go once it is done.
  for (QWidget* child : children_) {
    child->hide();
    child->deleteLater();
  }
  children_.clear();
  rows_.clear();
  message_ = nullptr;

  const auto addRow = [this](SearchPanelRow* row) {
    connect(row, &SearchPanelRow::pointed, this, [this](int index) { onHover_(index); });
    connect(row, &SearchPanelRow::clicked, this, [this](int index) { onOpen_(index); });
    layout_->addWidget(row);
    children_.push_back(row);
    rows_.push_back(row);
  };
  const auto addFooter = [this] {
    auto* footer = new SearchPanelFooter(this);
    layout_->addWidget(footer);
    children_.push_back(footer);
  };

  if (!content.text.isEmpty() && !content.hits.empty()) {
    for (std::size_t i = 0; i < content.hits.size(); ++i) {
      addRow(new SearchResultRow(content.hits[i], content.text, static_cast<int>(i), this));
    }
    addFooter();
  } else if (!content.text.isEmpty()) {
    message_ = addLine(QStringLiteral("Nothing named \u201C%1\u201D yet.").arg(quotedQuery(content.text)), 13, 400);
    addRow(new SearchCreateRow(content.text, 0, this));
    addRow(new SearchCreateRow(content.text, 1, this));
    addFooter();
  } else if (content.hits.empty()) {
    message_ = addLine(QStringLiteral("Type to find a file or space."), 13, 400);
  } else {
    addLine(QStringLiteral("RECENT"), 11, 700);
    for (std::size_t i = 0; i < content.hits.size(); ++i) {
      addRow(new SearchResultRow(content.hits[i], QString(), static_cast<int>(i), this));
    }
  }
  layout_->activate();
}

void SearchResultsPanel::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.surface);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace velmora
