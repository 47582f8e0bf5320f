#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/data/store/key.h"

namespace velmora::store {

// A write of several frames (putAllValues, deleteKeys) is one batch: on disk its frames lie
// between two deletion frames of keys that no box uses, an opening "\0batch:<n>" and a closing
// "\0batch-end:<n>", n being the number of frames between them. Recovery takes a batch only
// when all n frames are there. A reader that knows no marks sees the deletion of a key that
// never had an entry, which changes nothing, so older files read here and these files read
// in older versions alike. A single frame needs no marks: its CRC makes it whole or absent.
//
// Text keys that start with U+0000 are kept for these marks; a box refuses them.
bool isMarkKey(KeyView key);

std::string batchOpeningKey(std::uint32_t frames);
std::string batchClosingKey(std::uint32_t frames);

struct BatchMark {
  enum Kind { opening, closing } kind;
  std::uint32_t frames;
};
// The mark a deletion frame of this key stands for, or none for an ordinary key.
std::optional<BatchMark> batchMarkOf(KeyView key);

}  // namespace velmora::store
