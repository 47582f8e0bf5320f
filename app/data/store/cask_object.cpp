/*
 * Keeps a record's note of its box, its key and the lists that hold it, so that leaving the box
 * reaches those lists.
 */
#include "app/data/store/cask_object.h"

#include <algorithm>

namespace velmora::store {

void CaskObject::enterBox(std::weak_ptr<Box> box, Key key) const {
  box_ = std::move(box);
  key_ = std::move(key);
}

void CaskObject::leaveBox() const {
  // invalidate() must not unlink from this record: that would change links_ during the walk.
  for (const auto& [list, count] : links_) list->invalidate();
  links_.clear();
  box_.reset();
  key_.reset();
}

void CaskObject::linkCaskList(RecordHolder* list) const {
  for (auto& [linked, count] : links_) {
    if (linked == list) {
      ++count;
      return;
    }
  }
  links_.emplace_back(list, 1);
}

void CaskObject::unlinkCaskList(RecordHolder* list) const {
  auto it = std::find_if(links_.begin(), links_.end(), [&](const auto& link) { return link.first == list; });
  // For a list holding this twice, the first unlink leaves 1 and the second erases the pair.
  if (it != links_.end() && --it->second <= 0) links_.erase(it);
}

bool CaskObject::isLinkedTo(const RecordHolder* list) const {
  return std::any_of(links_.begin(), links_.end(), [&](const auto& link) { return link.first == list; });
}

}  // namespace velmora::store
