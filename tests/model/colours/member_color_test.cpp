/*
 * Checks how a member gets a colour and how that colour is muted. A member listed in the space
 * takes a palette entry by position, while an id the space does not list takes one from a hash of
 * the id. The expected colours are written out as numbers, so a reordered palette or a changed
 * hash fails here. One test repeats the lookup in a child process, since a hash seeded per process
 * would agree with itself within a single run.
 */
#include "app/model/colours/member_color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/records/space.h"
#include "tests/support/child_process.h"

namespace velmora {
namespace {

Space spaceWithMembers(int count) {
  std::vector<SpaceMember> members;
  for (int i = 0; i < count; ++i) {
    members.emplace_back(SpaceMember::Fields{"user-" + std::to_string(i), "Member", "", "editor",
                                             false, std::nullopt});
  }
  return Space(Space::Fields{.id = "team", .name = "Team", .createdAt = DateTime{}, .members = std::move(members)});
}

TEST(MemberColor, ListedMembersTakeThePaletteByPosition) {
  const Space space = spaceWithMembers(9);
  struct Case {
    const char* userId;
    QRgb expected;
  };
  // The palette has six entries and wraps: position 6 gives 6 % 6 = 0, the colour of user-0, and
  // position 8 gives entry 2.
  const Case cases[] = {
      {"user-0", 0xFFF472B6}, {"user-1", 0xFF22D3EE}, {"user-5", 0xFF2DD4BF},
      {"user-6", 0xFFF472B6}, {"user-7", 0xFF22D3EE}, {"user-8", 0xFFA3E635},
  };
  for (const Case& c : cases) EXPECT_EQ(memberColor(space, c.userId).rgba(), c.expected) << c.userId;
}

// The hash is part of what clients agree on: these values must never change between builds.
TEST(MemberColor, UnlistedMembersTakeAFixedHashOfTheirId) {
  EXPECT_EQ(stableTextHash(""), 0x811C9DC5u);
  EXPECT_EQ(stableTextHash("a"), 0xE40C292Cu);
  EXPECT_EQ(stableTextHash("foobar"), 0xBF9CF968u);

  const Space space = spaceWithMembers(2);
  struct Case {
    const char* userId;
    QRgb expected;
  };
  // "foobar" hashes to 3214735720, 3214735720 % 6 = 4; "a" to 3826002220 % 6 = 4 as well; "b"
  // to 0xE70C2DE5 = 3876335077 % 6 = 1.
  const Case cases[] = {{"foobar", 0xFFFACC15}, {"a", 0xFFFACC15}, {"b", 0xFF22D3EE}};
  for (const Case& c : cases) EXPECT_EQ(memberColor(space, c.userId).rgba(), c.expected) << c.userId;
}

TEST(MemberColor, UnlistedMemberHasTheSameColourInAnotherProcess) {
  const Space space = spaceWithMembers(0);
  const std::string id = "5f0c1e9a-77d2-4b1e-9a3f-0c2b8d6e4a11";
  const QRgb here = memberColor(space, id).rgba();
  // The child reports its colour as a palette index; 99 lies outside the palette and means that no
  // entry matched.
  const int childIndex = testing::runInChildProcess([&] {
    const QRgb there = memberColor(spaceWithMembers(0), id).rgba();
    for (int i = 0; i < 6; ++i) {
      if (kMemberPalette[static_cast<std::size_t>(i)] == there) return i;
    }
    return 99;
  });
  // This has to end the test on failure, because the next line uses the value as an index.
  ASSERT_LT(childIndex, 6);
  EXPECT_EQ(kMemberPalette[static_cast<std::size_t>(childIndex)], here);
}

TEST(MutedMemberColor, SoftensSaturationAndFixesLightness) {
  for (const QRgb rgb : kMemberPalette) {
    const QColor original = QColor::fromRgba(rgb);
    const QColor muted = mutedMemberColor(original);
    EXPECT_NEAR(muted.hslHueF(), original.hslHueF(), 0.01) << std::hex << rgb;
    // Saturation is scaled, so 0.50 becomes 0.31, while lightness ends at 0.44 whatever it was
    // before.
    EXPECT_NEAR(muted.hslSaturationF(), original.hslSaturationF() * 0.62, 0.01) << std::hex << rgb;
    EXPECT_NEAR(muted.lightnessF(), 0.44, 0.01) << std::hex << rgb;
  }
  // A grey stays a grey.
  const QColor grey = mutedMemberColor(QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(grey.red(), grey.green());
  EXPECT_EQ(grey.green(), grey.blue());
  EXPECT_NEAR(grey.lightnessF(), 0.44, 0.01);
}

}  // namespace
}  // namespace velmora
