#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "app/data/records/space.h"
#include "app/data/records/space_member.h"

namespace velmora {

// Texts and cursor positions here are UTF-16 offsets, as the text fields count them.

// The members one can mention: those of a team space in member-list order, without pending
// members and without blank names. Empty without a space and in the personal space.
std::vector<SpaceMember> mentionableMembers(const std::optional<Space>& activeSpace);

// The "@" word being typed before the cursor: the text after the last "@" before it, or none
// when there is no "@", the word holds whitespace or the cursor is outside the text.
std::optional<QString> mentionQueryAt(const QString& text, int cursor);

// The mentionable members whose name starts with the query in any letter case, without the
// current user; empty while there is no query.
std::vector<SpaceMember> mentionCandidates(const std::vector<SpaceMember>& mentionable,
                                           const std::optional<QString>& query,
                                           const std::optional<std::string>& currentMemberId);

// The text before the first blank of a name, letter case kept.
QString firstNameWord(const QString& name);

struct MentionInsertion {
  QString text;
  int cursor = 0;
};

// Replaces the "@" word before the cursor by "@" + the name's first word + a blank and puts the
// cursor after the blank; none when no "@" stands before the cursor.
std::optional<MentionInsertion> insertMentionAt(const QString& text, int cursor, const QString& memberName);

// The ids of the mentionable members whose first name word follows an "@" in the text, as a
// whole word in any letter case, each once, in member order.
std::vector<std::string> mentionedMemberIds(const QString& text, const std::vector<SpaceMember>& mentionable);

// The lower-cased first name words of every member of the space, pending members included.
QStringList mentionNameWords(const std::optional<Space>& activeSpace);

struct TextRange {
  int start = 0;
  int length = 0;
  bool operator==(const TextRange&) const = default;
};

// The "@" words of the text that name one of the words, from left to right.
std::vector<TextRange> mentionHighlightRanges(const QString& text, const QStringList& nameWords);

}  // namespace velmora
