#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/update/gate/deadline_record.h"

namespace velmora {

// The deadline record lives in this file of the data folder; no record means no file.
inline constexpr std::string_view kDeadlineRecordFileName = "version-frist.json";

// None when there is no file; a file that cannot be read or decoded logs "Fristdatei unlesbar:
// <error>" and counts as none. Never throws.
std::optional<DeadlineRecord> readDeadlineRecord(const std::string& dataFolder);

// Writes the record whole, creating the data folder when missing, or deletes the file for none.
// A failure logs "Fristdatei nicht schreibbar: <error>" and leaves the old file. Never throws.
void writeDeadlineRecord(const std::string& dataFolder, const std::optional<DeadlineRecord>& record);

}  // namespace velmora
