/*
 * Spells hit kinds as text; changing "board" would make stored board entries read back as
 * brainstorms.
 */
#include "app/library/search/search_hit.h"

namespace velmora {

std::string_view hitKindName(HitKind kind) {
  switch (kind) {
    case HitKind::brainstorm: return "brainstorm";
    case HitKind::board: return "board";
    case HitKind::folder: return "folder";
    case HitKind::space: return "space";
  }
  return "brainstorm";
}

}  // namespace velmora
