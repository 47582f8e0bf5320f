/*
 * Fills a text document with plain text in one base format, then lays a heavier, accent-coloured
 * format over the ranges that mentionHighlightRanges() finds in the same text.
 */
#include "app/boards/detail/views/mention_rich_text.h"

#include <QTextCursor>
#include <QTextDocument>

#include "app/model/members/mention_rules.h"

namespace velmora {

void mentionRichText(QTextDocument& document, const QString& text, const QTextCharFormat& base,
                     const ThemePalette& palette, const QStringList& nameWords) {
  document.setPlainText(text);
  QTextCursor cursor(&document);
  cursor.select(QTextCursor::Document);
  cursor.setCharFormat(base);
  // A copy of the base format, so a mention differs from its surroundings in weight and colour
  // only.
  QTextCharFormat mention = base;
  mention.setFontWeight(700);
  mention.setForeground(resolveAccentColor(palette));
  for (const TextRange& range : mentionHighlightRanges(text, nameWords)) {
    cursor.setPosition(range.start);
    cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(mention);
  }
}

}  // namespace velmora
