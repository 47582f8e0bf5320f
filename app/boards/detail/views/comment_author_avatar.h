#pragma once

#include <optional>
#include <string>

#include "app/data/records/space.h"
#include "app/ui/widgets/avatar.h"

namespace velmora {

// The author's initials at 16 px: in the member's colour when the author is a member of the
// active team space, neutral otherwise.
class CommentAuthorAvatar : public Avatar {
  Q_OBJECT

 public:
  CommentAuthorAvatar(const std::optional<std::string>& authorName, const std::optional<std::string>& authorId,
                      const std::optional<Space>& activeSpace, QWidget* parent = nullptr);
};

// Background and initials colour of a person's avatar in the detail.
struct AvatarColors {
  QColor background;
  QColor initials;
};
AvatarColors commentAuthorColors(const std::optional<std::string>& authorId, const std::optional<Space>& activeSpace);

}  // namespace velmora
