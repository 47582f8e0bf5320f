#include "app/data/store/cask_list.h"

#include "app/data/store/cask_error.h"

namespace velmora::store {

CaskList::CaskList(std::string boxName, std::vector<Key> keys, Cask* store)
    : boxName_(std::move(boxName)), keys_(std::move(keys)), store_(store) {}

std::vector<Key> CaskList::resolvedKeys() {
  throw CaskError("To use this list, you have to open the box \"" + boxName_ + "\" first.");
}

void CaskList::invalidate() { invalidated_ = true; }

}  // namespace velmora::store
