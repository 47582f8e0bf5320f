/*
 * Checks the rules behind "@" mentions: who can be mentioned, which query is being typed at the
 * cursor, who matches it, what an insertion does to the text, and which members and ranges
 * finished text refers to. Candidates and stored ids start from the filtered list of
 * mentionableMembers, while highlighting starts from the whole space through mentionNameWords.
 * Cursors and ranges count UTF-16 units, as QString does.
 */
#include "app/model/members/mention_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

SpaceMember member(std::string id, std::string name, bool pending = false) {
  return SpaceMember({.id = std::move(id), .name = std::move(name), .email = "", .role = "editor",
                      .pending = pending, .avatar = std::nullopt});
}

Space space(bool personal, std::vector<SpaceMember> members) {
  return Space({.id = "s", .name = "S", .isPersonal = personal, .createdAt = DateTime(), .members = std::move(members)});
}

// Each member stands for a rule: two share the first word "robin" in different case, one is
// pending, one has a name of blanks only, and one has punctuation in the first word. The expected
// lists below follow this order, so adding or moving a member changes them.
const Space kTeam = space(false, {member("u-robin", "Robin Lee"), member("u-ana", "Ana Ruiz"),
                                  member("u-ann", "Ann Bell", true), member("u-blank", "  "),
                                  member("u-dev", "C++ Dev"), member("u-robin2", "robin Hood")});

std::vector<std::string> idsOf(const std::vector<SpaceMember>& members) {
  std::vector<std::string> ids;
  for (const SpaceMember& m : members) ids.push_back(m.id());
  return ids;
}

TEST(MentionRulesTest, MentionableMembersLeaveOutPendingBlankAndThePersonalSpace) {
  // ElementsAre also checks the order: filtering keeps the members in the order of the space.
  EXPECT_THAT(idsOf(mentionableMembers(kTeam)), ElementsAre("u-robin", "u-ana", "u-dev", "u-robin2"));
  EXPECT_THAT(mentionableMembers(space(true, {member("u", "Una")})), IsEmpty());
  EXPECT_THAT(mentionableMembers(std::nullopt), IsEmpty());
}

TEST(MentionRulesTest, QueryIsTheAtWordBeforeTheCursor) {
  // An empty query and no query differ: "Hi @" at 4 is a mention just begun, while std::nullopt
  // means that none is being typed. A cursor outside the text, such as -1 or 7 in the six units of
  // "Hi @an", gives no query.
  const struct {
    QString text;
    int cursor;
    std::optional<QString> query;
  } cases[] = {
      {"Hi @an", 6, "an"},
      {"Hi @", 4, ""},
      {"Hi @an b", 8, std::nullopt},        // a blank ends the word
      {"Hi @an\nb", 8, std::nullopt},       // so does a line break
      {"mail@an", 7, "an"},                 // the character before "@" is not examined
      {"@ana and @ro", 12, "ro"},           // the last "@" counts
      {"Hi @an there", 6, "an"},            // the text after the cursor does not
      {"Hi @an", 2, std::nullopt},          // no "@" before the cursor
      {"Hi", 2, std::nullopt},
      {"Hi @an", -1, std::nullopt},
      {"Hi @an", 7, std::nullopt},
      {"😀@an", 5, "an"},                   // UTF-16 offsets: the emoji takes two
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.cursor));
    EXPECT_EQ(mentionQueryAt(c.text, c.cursor), c.query);
  }
}

TEST(MentionRulesTest, CandidatesStartWithTheQueryInAnyCaseWithoutTheCurrentUser) {
  const std::vector<SpaceMember> mentionable = mentionableMembers(kTeam);
  // Ann Bell would match as well, but mentionableMembers has already dropped her as pending.
  EXPECT_THAT(idsOf(mentionCandidates(mentionable, QString("an"), "u-robin")), ElementsAre("u-ana"));
  EXPECT_THAT(idsOf(mentionCandidates(mentionable, QString("ROB"), "u-robin")), ElementsAre("u-robin2"));
  // An empty query matches every name, so a bare "@" offers everybody except the current user.
  EXPECT_THAT(idsOf(mentionCandidates(mentionable, QString(""), "u-robin")), ElementsAre("u-ana", "u-dev", "u-robin2"));
  EXPECT_THAT(idsOf(mentionCandidates(mentionable, QString(""), std::nullopt)),
              ElementsAre("u-robin", "u-ana", "u-dev", "u-robin2"));
  EXPECT_THAT(mentionCandidates(mentionable, std::nullopt, "u-robin"), IsEmpty());
}

TEST(MentionRulesTest, InsertingReplacesTheAtWordAndPutsTheCursorAfterTheBlank) {
  // Only the first word of the name goes in, followed by a blank. In "Hi @an" the "@" stands at 3
  // and "@Ana " is five units long, so the cursor lands at 8. A blank already behind the cursor
  // stays, hence the two blanks in the second case.
  const struct {
    QString text;
    int cursor;
    QString name;
    std::optional<QString> text2;
    int cursor2;
  } cases[] = {
      {"Hi @an", 6, "Ana Ruiz", "Hi @Ana ", 8},
      {"Hi @an there", 6, "Ana Ruiz", "Hi @Ana  there", 8},
      {"@", 1, "Cher", "@Cher ", 6},
      {"😀 @a", 5, "ana", "😀 @ana ", 8},
      {"Hi an", 5, "Ana Ruiz", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const std::optional<MentionInsertion> inserted = insertMentionAt(c.text, c.cursor, c.name);
    // This must stop the test on a mismatch, because *c.text2 below would otherwise read an empty
    // optional.
    ASSERT_EQ(inserted.has_value(), c.text2.has_value());
    if (!inserted) continue;
    EXPECT_EQ(inserted->text, *c.text2);
    EXPECT_EQ(inserted->cursor, c.cursor2);
  }
}

TEST(MentionRulesTest, StoredMentionsNeedTheWholeFirstNameWord) {
  const std::vector<SpaceMember> mentionable = mentionableMembers(kTeam);
  // A letter, digit, underscore or dash right after the name makes it another word, and "ß" shows
  // that letters outside ASCII count too. A comma or a dot ends the word. A member mentioned twice
  // is listed once.
  const struct {
    QString text;
    std::vector<std::string> ids;
  } cases[] = {
      {"@robin", {"u-robin", "u-robin2"}},  // members who share a first word are all mentioned
      {"thanks @Robin,", {"u-robin", "u-robin2"}},
      {"@robinson", {}},
      {"@robin-lee", {}},
      {"@robin_x @robinß @robin9", {}},
      {"@ana and @ANA again", {"u-ana"}},
      {"@ann", {}},                    // pending members are never stored
      {"@c++ and @c", {"u-dev"}},      // special characters of the name are taken literally
      {"mail@ana.example", {"u-ana"}}, // a dot ends the word
      {"no mention", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(mentionedMemberIds(c.text, mentionable), c.ids);
  }
  // The personal space has no mentionable members, so even a matching name stores nothing.
  EXPECT_THAT(mentionedMemberIds("@una", mentionableMembers(space(true, {member("u", "Una")}))), IsEmpty());
}

TEST(MentionRulesTest, HighlightsAtWordsOfAnyMemberIncludingPending) {
  // The words come out in lower case, as "ann" for Ann Bell shows, and pending members are
  // included here.
  const QStringList words = mentionNameWords(kTeam);
  EXPECT_TRUE(words.contains("ann"));
  // A range is a start and a length that includes the "@": "@ann" starts at 3 and is 4 long, and
  // "@Ana" starts at 18. "@bob" names no member and is skipped.
  const struct {
    QString text;
    std::vector<TextRange> ranges;
  } cases[] = {
      {"Hi @ann and @bob, @Ana!", {{3, 4}, {18, 4}}},
      {"@robin-lee", {}},               // the dash belongs to the word, which is no member's
      {"😀 @ana", {{3, 4}}},
      {"@ @", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(mentionHighlightRanges(c.text, words), c.ranges);
  }
  EXPECT_THAT(mentionHighlightRanges("@ana", mentionNameWords(std::nullopt)), IsEmpty());
}

}  // namespace
}  // namespace velmora
