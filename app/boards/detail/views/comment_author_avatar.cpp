/*
 * Picks the avatar colours for a comment's author and builds a 16 px avatar from them. The colours
 * are worked out during construction and handed to the Avatar base as fixed values, so a changed
 * space or theme needs a new avatar to show.
 */
#include "app/boards/detail/views/comment_author_avatar.h"

#include "app/model/colours/member_color.h"
#include "app/ui/theme/application_theme.h"

namespace velmora {

AvatarColors commentAuthorColors(const std::optional<std::string>& authorId, const std::optional<Space>& activeSpace) {
  const ThemePreset& preset = paletteOf().preset;
  // The member search needs an author id and an active space that is not personal. An id not found
  // among the members falls through to the neutral pair below.
  if (authorId && activeSpace && !activeSpace->isPersonal()) {
    for (const SpaceMember& member : activeSpace->members()) {
      if (member.id() == *authorId) return {mutedMemberColor(memberColor(*activeSpace, member.id())), Qt::white};
    }
  }
  return {preset.subtle, preset.textSecondary};
}

CommentAuthorAvatar::CommentAuthorAvatar(const std::optional<std::string>& authorName,
                                         const std::optional<std::string>& authorId,
                                         const std::optional<Space>& activeSpace, QWidget* parent)
    : Avatar(QString::fromStdString(authorName.value_or("")), QString(), std::nullopt, std::nullopt,
             commentAuthorColors(authorId, activeSpace).background, commentAuthorColors(authorId, activeSpace).initials,
             16, parent) {}

}  // namespace velmora
