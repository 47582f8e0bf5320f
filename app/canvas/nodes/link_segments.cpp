/*
 * Cuts a label into text and link pieces and opens a link's address in the system. Splitting
 * searches for web addresses, trims what belongs to the sentence and turns the stretches between
 * them into plain pieces. Opening checks the scheme on its own and does not rely on the text
 * having come from the splitter.
 */
#include "app/canvas/nodes/link_segments.h"

#include <exception>

#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include "app/platform/log_file.h"
#include "app/ui/widgets/external_link.h"

namespace velmora {

namespace {

const QRegularExpression& webAddressPattern() {
  // Unicode properties make \s match every kind of blank, not only the ASCII ones.
  static const QRegularExpression pattern(
      QStringLiteral(R"((?:https?://|www\.)[^\s<>]+)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return pattern;
}

bool isTrailingPunctuation(QChar c) {
  static const QString trailing = QStringLiteral(".,;:!?\u00BB\"'");
  return trailing.contains(c);
}

std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace

std::string TextSegment::toString() const {
  return url ? "Link(" + text + " -> " + *url + ")" : "Text(" + text + ")";
}

std::vector<TextSegment> splitLinks(std::string_view text) {
  // Match positions count UTF-16 units, so all cutting is done on the QString and only finished
  // pieces go back to UTF-8.
  const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  std::vector<TextSegment> segments;
  if (all.isEmpty()) return {TextSegment{}};
  qsizetype pos = 0;
  for (QRegularExpressionMatchIterator matches = webAddressPattern().globalMatch(all); matches.hasNext();) {
    const QRegularExpressionMatch match = matches.next();
    const qsizetype start = match.capturedStart();
    QString link = match.captured();
    while (!link.isEmpty() && isTrailingPunctuation(link.back())) link.chop(1);
    while (link.endsWith(')') && link.count('(') < link.count(')')) link.chop(1);
    if (link.isEmpty()) continue;
    if (start > pos) segments.push_back({utf8(all.mid(pos, start - pos)), std::nullopt});
    const bool bare = link.toLower().startsWith(QLatin1String("www."));
    segments.push_back({utf8(link), utf8(bare ? QStringLiteral("https://") + link : link)});
    pos = start + link.size();
  }
  // Without a match pos is still 0 and the whole label becomes one plain piece.
  if (pos < all.size()) segments.push_back({utf8(all.mid(pos)), std::nullopt});
  if (segments.empty()) segments.push_back({utf8(all), std::nullopt});
  return segments;
}

bool isWebLink(std::string_view text) {
  const QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void openNodeLink(const std::string& url) {
  // A relative or scheme-less text has no http or https scheme and stops here.
  if (!isWebLink(url)) return;
  // A refusal (the system takes no such address) is no failure worth a line.
  try {
    static_cast<void>(openExternalLink(QString::fromStdString(url)));
  } catch (const std::exception& error) {
    logInfo(std::string("Link liess sich nicht oeffnen: ") + error.what());
  }
}

}  // namespace velmora
