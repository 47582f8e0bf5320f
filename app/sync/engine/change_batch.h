#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// The changes of one answer of the sync server (pull, push and watch alike), in the order in
// which the answer lists them.
struct ChangeBatch {
  using Json = nlohmann::ordered_json;

  std::int64_t version = 0;
  // Entity name and its records, entities in the order of their first key in the answer.
  std::vector<std::pair<std::string, std::vector<Json>>> upserts;
  // Entity name and the ids it deletes, ordered the same way.
  std::vector<std::pair<std::string, std::vector<std::string>>> deletes;

  bool empty() const { return upserts.empty() && deletes.empty(); }
};

// An answer that is not a change batch: no "version", or a value of the wrong type. The
// message names the key.
class ChangeBatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads an answer object. "changes" keys are "<entity>.upserts" (a list of objects) and
// "<entity>.<anything else>" (a list of id texts, read as deletes); a key that does not split
// into exactly two parts at "." is ignored. "version" must be a number and is cut to an
// integer; "space", when present, must be an object. Raises ChangeBatchError otherwise, also
// for an answer of more than kMaxBatchChanges upserts and deletes. The records are moved out of
// the answer, never copied.
ChangeBatch parseChangeBatch(nlohmann::ordered_json answer);

// Real exchanges carry a few thousand changes at most; far more at once comes from a broken or
// hostile server and would hold the window's thread for as long as it takes to apply. The first
// pull of a space brings every record it holds, so a space at its record cap (100,000, the
// engine's kMaxSpaceRecords) must still come in one batch, and a later one may delete as many.
inline constexpr std::size_t kMaxBatchChanges = 200'000;

}  // namespace velmora
