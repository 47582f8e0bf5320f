#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace velmora {

// The three ways a copy-with-changes call can treat one field:
// - replace: a std::optional<T> in the changes; a value replaces, none (or leaving it out) keeps.
// - replace or clear: a ReplaceOrClear<T>; a value replaces, std::nullopt clears the field,
//   leaving it out keeps it.
// - always replaced: a plain T that the caller must give.
// Clear flags (bool clearX) of some records are applied by replaceOrClearByFlag.

template <class T>
class ReplaceOrClear {
 public:
  ReplaceOrClear() = default;
  ReplaceOrClear(std::nullopt_t) : given_(true) {}
  ReplaceOrClear(std::optional<T> value) : given_(true), value_(std::move(value)) {}
  template <class U>
    requires std::constructible_from<T, U&&> &&
             (!std::same_as<std::remove_cvref_t<U>, std::optional<T>>) &&
             (!std::same_as<std::remove_cvref_t<U>, std::nullopt_t>) &&
             (!std::same_as<std::remove_cvref_t<U>, ReplaceOrClear>)
  ReplaceOrClear(U&& value) : given_(true), value_(T(std::forward<U>(value))) {}

  void applyTo(std::optional<T>& field) && {
    if (given_) field = std::move(value_);
  }

 private:
  bool given_ = false;
  std::optional<T> value_;
};

template <class T>
void replaceIfGiven(T& field, std::optional<T>& change) {
  if (change) field = std::move(*change);
}

template <class T>
void replaceIfGiven(std::optional<T>& field, std::optional<T>& change) {
  if (change) field = std::move(change);
}

// A set clear flag wins over a value given for the same field.
template <class T>
void replaceOrClearByFlag(std::optional<T>& field, std::optional<T>& change, bool clear) {
  if (clear) {
    field.reset();
  } else {
    replaceIfGiven(field, change);
  }
}

}  // namespace velmora
