#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/data/records/label.h"
#include "app/data/repositories/record_box.h"
#include "app/data/repositories/repository_base.h"

namespace velmora {

// The labels of the box "tags".
class LabelRepository : public RepositoryBase {
 public:
  using RepositoryBase::RepositoryBase;

  // The box itself, for what its list holder reads by key or lists; the holder goes no other way.
  RecordBox<Label> box() const;

  // A new id and colour index 0; stored before it is returned.
  Label createLabel(std::string name, std::int64_t colorValue,
                    std::optional<std::string> boardId) const;
  void saveLabel(const Label& label) const;
  void deleteLabelRecord(const std::string& id) const;
};

}  // namespace velmora
