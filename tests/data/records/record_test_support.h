#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/data/records/json_fields.h"
#include "tests/support/scoped_environment.h"

namespace velmora::testing {

// Local date-times in these tests are read in a zone with summer time, so that the local
// offset differs from UTC and changes in the year.
class BerlinTimeTest : public ::testing::Test {
 protected:
  BerlinTimeTest() {
    environment.set("TZ", std::string("Europe/Berlin"));
    ::tzset();
  }

 private:
  // Declared first so it runs last: the C library rereads TZ once the old value is back.
  struct ReloadZone {
    ~ReloadZone() { ::tzset(); }
  } reloadZone;
  ScopedEnvironment environment;
};

inline std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// One way to spoil a valid JSON object and the key that the reader's error must name.
struct Refusal {
  std::string pointer;              // JSON pointer of the value to change, e.g. "/columns/0/order"
  std::optional<Json> replacement;  // none: remove the key
  std::string keyPath;
  JsonReadError::Kind kind = JsonReadError::Kind::type;
};

template <class Read>
void expectRefusals(Read read, const Json& valid, const std::vector<Refusal>& refusals) {
  ASSERT_NO_THROW(read(valid));
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.pointer + " = " + (refusal.replacement ? refusal.replacement->dump() : "(removed)"));
    Json spoiled = valid;
    const Json::json_pointer pointer(refusal.pointer);
    if (refusal.replacement) {
      spoiled[pointer] = *refusal.replacement;
    } else {
      spoiled[pointer.parent_pointer()].erase(pointer.back());
    }
    try {
      read(spoiled);
      ADD_FAILURE() << "the read did not fail";
    } catch (const JsonReadError& error) {
      EXPECT_EQ(error.keyPath(), refusal.keyPath);
      EXPECT_EQ(error.kind(), refusal.kind);
      EXPECT_THAT(error.what(), ::testing::HasSubstr("\"" + refusal.keyPath + "\""));
    }
  }
}

}  // namespace velmora::testing
