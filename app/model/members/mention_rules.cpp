/*
 * Follows a mention from typing to the finished text: it finds the "@" word at the cursor, offers
 * members for it, writes the chosen name and later reads the mentions back out. mentionQueryAt and
 * insertMentionAt each search for the "@" themselves, so both need the same text and cursor to act
 * on the same word. A mention carries just the first word of a name, so members sharing that word
 * are all found by mentionedMemberIds. No function keeps state between calls.
 */
#include "app/model/members/mention_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace velmora {

namespace {

// Letters that may continue a name word beyond the basic word class. The patterns are used
// without Unicode properties on purpose, so \w stays [A-Za-z0-9_].
const QString kWordTail = QStringLiteral("[\\wÄÖÜäöüß-]");

QString toQString(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::vector<SpaceMember> mentionableMembers(const std::optional<Space>& activeSpace) {
  std::vector<SpaceMember> members;
  if (!activeSpace || activeSpace->isPersonal()) return members;
  for (const SpaceMember& member : activeSpace->members()) {
    if (member.pending() || toQString(member.name()).trimmed().isEmpty()) continue;
    members.push_back(member);
  }
  return members;
}

std::optional<QString> mentionQueryAt(const QString& text, int cursor) {
  if (cursor < 0 || cursor > text.size()) return std::nullopt;
  // A start of -1 would make lastIndexOf begin at the end of the text, so cursor 0 is handled
  // apart. In "hi @an" with the cursor at 6, the "@" is at 3 and the query is the 2 characters
  // from 4, "an".
  const qsizetype at = cursor == 0 ? -1 : text.lastIndexOf(QLatin1Char('@'), cursor - 1);
  if (at < 0) return std::nullopt;
  const QString query = text.mid(at + 1, cursor - at - 1);
  if (std::any_of(query.begin(), query.end(), [](QChar c) { return c.isSpace(); })) return std::nullopt;
  return query;
}

std::vector<SpaceMember> mentionCandidates(const std::vector<SpaceMember>& mentionable,
                                           const std::optional<QString>& query,
                                           const std::optional<std::string>& currentMemberId) {
  std::vector<SpaceMember> candidates;
  if (!query) return candidates;
  const QString wanted = query->toLower();
  for (const SpaceMember& member : mentionable) {
    if (currentMemberId && member.id() == *currentMemberId) continue;
    // Right after a bare "@" the query is empty and fits every name, so the whole list is offered.
    // The comparison uses the full name, not its first word.
    if (toQString(member.name()).toLower().startsWith(wanted)) candidates.push_back(member);
  }
  return candidates;
}

QString firstNameWord(const QString& name) {
  const qsizetype blank = name.indexOf(QLatin1Char(' '));
  return blank < 0 ? name : name.left(blank);
}

std::optional<MentionInsertion> insertMentionAt(const QString& text, int cursor, const QString& memberName) {
  if (cursor <= 0 || cursor > text.size()) return std::nullopt;
  const qsizetype at = text.lastIndexOf(QLatin1Char('@'), cursor - 1);
  if (at < 0) return std::nullopt;
  const QString word = firstNameWord(memberName);
  MentionInsertion insertion;
  // Text from the cursor on is kept. "hi @an" with the cursor at 6 and "Anna Berg" becomes "hi
  // @Anna " with the cursor at 3 + 4 + 2 = 9.
  insertion.text = text.left(at) + QLatin1Char('@') + word + QLatin1Char(' ') + text.mid(cursor);
  insertion.cursor = static_cast<int>(at + word.size() + 2);
  return insertion;
}

std::vector<std::string> mentionedMemberIds(const QString& text, const std::vector<SpaceMember>& mentionable) {
  std::vector<std::string> ids;
  const QString lowered = text.toLower();
  for (const SpaceMember& member : mentionable) {
    const QString word = firstNameWord(toQString(member.name())).toLower();
    // Escaping keeps a dot or bracket in a name literal. The lookahead demands a word end, so
    // "@anna" and "@ann-marie" do not mention "ann".
    const QRegularExpression pattern(QLatin1Char('@') + QRegularExpression::escape(word) + "(?!" + kWordTail + ")");
    if (!pattern.match(lowered).hasMatch()) continue;
    if (std::find(ids.begin(), ids.end(), member.id()) == ids.end()) ids.push_back(member.id());
  }
  return ids;
}

QStringList mentionNameWords(const std::optional<Space>& activeSpace) {
  QStringList words;
  if (!activeSpace) return words;
  for (const SpaceMember& member : activeSpace->members()) {
    words << firstNameWord(toQString(member.name())).toLower();
  }
  return words;
}

std::vector<TextRange> mentionHighlightRanges(const QString& text, const QStringList& nameWords) {
  static const QRegularExpression pattern(QLatin1Char('@') + kWordTail + '+');
  std::vector<TextRange> ranges;
  for (auto matches = pattern.globalMatch(text); matches.hasNext();) {
    const QRegularExpressionMatch match = matches.next();
    // The pattern takes the longest run of word characters, and that whole run must be in the
    // list. The words must arrive lower-cased, as mentionNameWords gives them, because only the
    // text is lowered here.
    if (nameWords.contains(match.captured().mid(1).toLower())) {
      ranges.push_back({static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength())});
    }
  }
  return ranges;
}

}  // namespace velmora
