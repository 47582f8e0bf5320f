/*
 * Derives the active space, the role, the edit right and the member id from three inputs: the list
 * of spaces, the selected id and the signed-in account. One table drives it. A row gets its own
 * container, the inputs go in first, and the derived providers are read afterwards. The rows list
 * no edit right, because it is expected to follow from the role alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/data/providers/auth_state.h"
#include "app/core/state_container.h"
#include "app/core/uuid_generator.h"
#include "app/data/providers/core_providers.h"
#include "app/data/providers/derived_providers.h"
#include "app/data/providers/spaces_notifier.h"

namespace velmora {
namespace {

// Name, pending flag and avatar are constant, so only the id, the e-mail or the role can explain a
// different result.
SpaceMember member(std::string id, std::string email, std::string role) {
  return SpaceMember({.id = std::move(id),
                      .name = "M",
                      .email = std::move(email),
                      .role = std::move(role),
                      .pending = false,
                      .avatar = std::nullopt});
}

// No expected result rests on the default myRole: a shared space without a matching member must
// give owner, not editor.
Space space(std::string id, bool isPersonal, std::vector<SpaceMember> members = {},
            std::string myRole = "editor") {
  return Space({.id = std::move(id),
                .name = "S",
                .isPersonal = isPersonal,
                .createdAt = DateTime(),
                .members = std::move(members),
                .myRole = std::move(myRole)});
}

// A spaces holder with a given list, in place of the one that loads the box.
class GivenSpaces : public SpacesNotifier {
 public:
  // The base class needs a repository, so it gets one over a default-constructed StoreHandle; the
  // list itself goes in through setState during construction.
  explicit GivenSpaces(std::vector<Space> spaces)
      : SpacesNotifier(SpaceRepository(StoreHandle{}, sharedUuidGenerator())) {
    setState(std::move(spaces));
  }
};

struct Row {
  const char* what;
  std::vector<Space> spaces;
  // Handed to selectSpace; it need not name a space in the list.
  std::string currentSpaceId;
  std::optional<std::string> accountEmail;  // none: nobody is signed in
  std::optional<std::string> activeSpace;
  SpaceRole role;
  // None when no member matches the account, and also for a personal space, even if a member there
  // would match.
  std::optional<std::string> memberId;
};

TEST(SpaceRoleTest, ActiveSpaceRoleEditRightAndMemberFollowTheRules) {
  // The address is stored in mixed case and no row signs in with that spelling, so the viewer
  // results through team also need a comparison that ignores case.
  const Space team = space("team", false, {member("u-ann", "Ann@Example.com", "viewer")});
  const Space personal = space("personal", true, {member("me", "", "owner")});
  // Worked example: "gone" matches neither team nor home, so the personal space home is taken
  // although it stands second. With team and team2 neither is personal, so the first one, team, is
  // taken, and Ann's entry there makes her a viewer.
  const std::vector<Row> rows = {
      {"no space at all", {}, "personal", "ann@example.com", std::nullopt, SpaceRole::owner, std::nullopt},
      {"current id found", {team, personal}, "team", "ann@example.com", "team", SpaceRole::viewer, "u-ann"},
      {"unknown id: the personal space, whatever its id", {team, space("home", true)}, "gone",
       "ann@example.com", "home", SpaceRole::owner, std::nullopt},
      {"unknown id, no personal space: the first", {team, space("team2", false)}, "gone",
       "ann@example.com", "team", SpaceRole::viewer, "u-ann"},
      {"personal space even with a matching viewer", {space("personal", true, {member("u", "a@b.c", "viewer")})},
       "personal", "a@b.c", "personal", SpaceRole::owner, std::nullopt},
      {"nobody signed in", {team}, "team", std::nullopt, "team", SpaceRole::owner, std::nullopt},
      {"not a member", {team}, "team", "bob@example.com", "team", SpaceRole::owner, std::nullopt},
      {"e-mail case differs", {team}, "team", "ANN@example.COM", "team", SpaceRole::viewer, "u-ann"},
      {"role owner", {space("t", false, {member("u", "a@b.c", "owner")})}, "t", "a@b.c", "t",
       SpaceRole::owner, "u"},
      {"role Owner is not owner", {space("t", false, {member("u", "a@b.c", "Owner")})}, "t", "a@b.c", "t",
       SpaceRole::editor, "u"},
      {"any other role text", {space("t", false, {member("u", "a@b.c", "admin")})}, "t", "a@b.c", "t",
       SpaceRole::editor, "u"},
      {"empty e-mails never match", {space("t", false, {member("u", "", "viewer")})}, "t", "", "t",
       SpaceRole::owner, std::nullopt},
      {"the first matching member counts",
       {space("t", false, {member("u0", "", "viewer"), member("u1", "a@b.c", "editor"), member("u2", "a@b.c", "viewer")})},
       "t", "a@b.c", "t", SpaceRole::editor, "u1"},
      {"the stored role is not consulted", {space("t", false, {member("u", "a@b.c", "editor")}, "viewer")}, "t",
       "a@b.c", "t", SpaceRole::editor, "u"},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh container keeps one row's account and selection out of the next.
    StateContainer container;
    container.override(spacesProvider, [&](Ref&) { return std::make_unique<GivenSpaces>(row.spaces); });
    // Without an account the auth state stays as the container creates it.
    if (row.accountEmail) {
      container.notifier(authStateProvider)
          .set({.status = AuthStatus::signedIn,
                .account = Account({.id = "1", .name = "A", .email = *row.accountEmail,
                             .createdAt = DateTime(), .emailConfirmed = true})});
    }
    container.notifier(currentSpaceIdProvider).selectSpace(row.currentSpaceId);

    const std::optional<Space>& active = container.read(activeSpaceProvider);
    // Mapped to an optional id, so that an empty list compares as none with none.
    EXPECT_EQ(active ? std::optional(active->id()) : std::nullopt, row.activeSpace);
    EXPECT_EQ(container.read(spaceRoleProvider), row.role);
    // Viewer is the one role that may not edit, so canEditProvider and isReadOnly must be exact
    // opposites.
    EXPECT_EQ(container.read(canEditProvider), row.role != SpaceRole::viewer);
    EXPECT_EQ(isReadOnly(container), row.role == SpaceRole::viewer);
    EXPECT_EQ(container.read(currentMemberIdProvider), row.memberId);
  }
}

}  // namespace
}  // namespace velmora
