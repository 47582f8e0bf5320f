#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The one log file, "velmora.log" in the data folder. Every line opens, appends, flushes and
// closes the file, so two instances on one data folder never share a handle. Nothing here throws;
// when the log cannot be opened at start, logging stays off for the whole run.

inline constexpr std::uintmax_t kLogRotationBytes = 1'048'576;

// Rotates a log larger than kLogRotationBytes to "velmora.log.old", creates the log when it is
// missing, makes it the log target and writes the start line, then the lines held since
// holdLogLinesUntilOpen. On any failure logging stays off and the held lines are dropped.
void openLogFile(const std::string& dataFolder);

// From now until the next openLogFile, lines are kept in memory (each with the time it was
// logged) instead of being written, so that what start-up logs before the log opens reaches it.
inline constexpr std::size_t kMaxHeldLogLines = 256;
void holdLogLinesUntilOpen();

// The current log target, none before openLogFile succeeded or after it failed.
std::optional<std::string> logFilePath();

void writeLogLine(std::string_view level, std::string_view message);
void logInfo(std::string_view message);
void logWarning(std::string_view message);

// One ERROR record: the message, the error's text ("null" when there is none) and, when given,
// the stack trace, joined by single LFs.
void logError(std::string_view message, std::optional<std::string_view> errorText,
              std::optional<std::string_view> stackTrace = std::nullopt);
void logError(std::string_view message, const std::exception& error,
              std::optional<std::string_view> stackTrace = std::nullopt);

// Local time in the log's ISO form: "2026-12-15T09:05:07.042", with three more digits when the
// microsecond part is not zero, and no zone.
std::string formatLogTime(std::int64_t microsecondsSinceEpoch);

}  // namespace velmora
