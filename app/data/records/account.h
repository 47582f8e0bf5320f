#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/data/records/date_time.h"

namespace velmora {

// A local account as the accounts file lists it. The file's entries also hold the salt, the hash
// and the iteration count, which belong to the file and not to this record.
class Account {
 public:
  struct Fields {
    std::string id;  // the creation time in microseconds, as decimal text
    std::string name;
    std::string email;
    DateTime createdAt;
    bool emailConfirmed;
  };

  explicit Account(Fields fields) : fields_(std::move(fields)) {}

  const Fields& fields() const { return fields_; }
  const std::string& id() const { return fields_.id; }
  const std::string& name() const { return fields_.name; }
  const std::string& email() const { return fields_.email; }
  const DateTime& createdAt() const { return fields_.createdAt; }
  bool emailConfirmed() const { return fields_.emailConfirmed; }

 private:
  Fields fields_;
};

nlohmann::ordered_json accountToJson(const Account& account);
// Throws JsonReadError. A missing "email" reads "", a missing "emailConfirmed" reads true.
Account accountFromJson(const nlohmann::ordered_json& json);

}  // namespace velmora
