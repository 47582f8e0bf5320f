#pragma once

#include <optional>
#include <string>

#include "app/core/state_container.h"
#include "app/data/records/task.h"

namespace velmora {

// What the tasks page's shortcuts act on; plain state for the life of the process.

// The card under the pointer; the card that set it clears it when the pointer leaves.
inline const StateProvider<std::optional<Task>> hoveredCardProvider{
    [](Ref&) { return std::optional<Task>{}; }};

// The card as it was when "tasks.copy" copied it; later edits of the card do not reach it.
inline const StateProvider<std::optional<Task>> cardClipboardProvider{
    [](Ref&) { return std::optional<Task>{}; }};

// The id of the column the pointer entered last, where "tasks.paste" puts the card.
inline const StateProvider<std::optional<std::string>> pasteTargetColumnProvider{
    [](Ref&) { return std::optional<std::string>{}; }};

}  // namespace velmora
