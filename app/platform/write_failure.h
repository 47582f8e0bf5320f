#pragma once

#include <exception>
#include <optional>
#include <string>

namespace velmora {

// Why a write of the user's data to the disk failed, in words the user reads in the window
// and a local tool reads in the API's answer.
struct WriteFailure {
  std::string reason;     // "The disk is full"
  bool diskFull = false;  // no room left: the API answers 507 for it
};

// The failure behind an error that a file write raised, or none for an error of any other
// kind (a bug, a refused value), which is no disk's fault and stays as it was.
std::optional<WriteFailure> writeFailureOf(const std::exception& error);

// "The card could not be saved. The disk is full." for the thing (`what`) and the failure.
std::string notSavedMessage(const std::string& what, const WriteFailure& failure);

}  // namespace velmora
