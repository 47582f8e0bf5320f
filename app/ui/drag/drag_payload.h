#pragma once

#include <QString>

#include <variant>

#include "app/data/records/board_column.h"
#include "app/data/records/event.h"
#include "app/data/records/task.h"

namespace velmora {

// What a drag carries: a card, a column, a week-plan event, or a text such as a tree item's id.
using DragPayload = std::variant<Task, BoardColumn, Event, QString>;

}  // namespace velmora
