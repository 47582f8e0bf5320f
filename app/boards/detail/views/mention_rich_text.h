#pragma once

#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include "app/theme/theme_palette.h"

class QTextDocument;

namespace velmora {

// Puts the text into the document in the base format and draws every "@" word that names one
// of the lower-cased name words in weight 700 and the accent. The text is set as plain text and
// formatted by ranges, so nothing in a comment is read as markup.
void mentionRichText(QTextDocument& document, const QString& text, const QTextCharFormat& base,
                     const ThemePalette& palette, const QStringList& nameWords);

}  // namespace velmora
