#include "app/platform/log_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "app/platform/file_paths.h"
#include "app/platform/log_text.h"
#include "app/platform/own_file.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

std::optional<std::string>& logTarget() {
  static std::optional<std::string> target;
  return target;
}

// Lines logged while start-up has not opened the log yet; none held outside that window.
struct HeldLines {
  bool holding = false;
  std::vector<std::string> lines;
};

HeldLines& heldLines() {
  static HeldLines held;
  return held;
}

// Stops holding and hands over what was held.
std::vector<std::string> takeHeldLines() {
  HeldLines& held = heldLines();
  held.holding = false;
  return std::exchange(held.lines, {});
}

std::int64_t nowMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Appends and flushes to disk; false on any failure. The file is owner-only when created.
bool appendToFile(const std::string& path, std::string_view bytes) {
#ifdef _WIN32
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool flushed = std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
  return std::fclose(file) == 0 && written && flushed;
#else
  const int fd = openOwnFile(path, O_WRONLY | O_APPEND | O_CREAT);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      ok = false;
    }
  }
  ok = ::fdatasync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
#endif
}

// An existing log is kept as it is; a link or anything else in its place turns logging off.
void createEmptyFileIfMissing(const std::string& path) {
  if (!appendToFile(path, "")) {
    throw std::filesystem::filesystem_error("cannot create the log file", path,
                                            std::make_error_code(std::errc::io_error));
  }
}

}  // namespace

std::string formatLogTime(std::int64_t microsecondsSinceEpoch) {
  std::int64_t seconds = microsecondsSinceEpoch / 1'000'000;
  std::int64_t micros = microsecondsSinceEpoch % 1'000'000;
  if (micros < 0) {
    micros += 1'000'000;
    seconds -= 1;
  }
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);
#endif
  char text[40];
  const int millis = static_cast<int>(micros / 1000);
  const int rest = static_cast<int>(micros % 1000);
  int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d",
                             local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec, millis);
  if (rest != 0) {
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%03d", rest);
  }
  return std::string(text, static_cast<std::size_t>(length));
}

void openLogFile(const std::string& dataFolder) {
  try {
    createFolders(dataFolder);
    const std::string logPath = joinPath(dataFolder, "velmora.log");
    namespace fs = std::filesystem;
    if (fs::is_regular_file(fs::symlink_status(logPath)) && fs::file_size(logPath) > kLogRotationBytes) {
      const std::string oldPath = logPath + ".old";
      if (fs::exists(oldPath)) fs::remove(oldPath);
      fs::rename(logPath, oldPath);
    }
    createEmptyFileIfMissing(logPath);
    const std::vector<std::string> held = takeHeldLines();
    logTarget() = logPath;
    logInfo("--- Velmora gestartet (" + std::string(operatingSystemName()) + ") ---");
    for (const std::string& line : held) appendToFile(logPath, line);
  } catch (...) {
    logTarget().reset();
    takeHeldLines();
  }
}

void holdLogLinesUntilOpen() {
  HeldLines& held = heldLines();
  held.holding = true;
  held.lines.clear();
}

std::optional<std::string> logFilePath() { return logTarget(); }

namespace {

// Messages and error texts carry text from outside (a server's answer, a file, a peer): a CR or
// LF in it would start a line that reads like one of the program's own, so every control
// character is escaped here, whatever the caller did.
std::string oneLine(std::string_view text) { return logExcerpt(text, text.size()); }

// Each line of the text escaped on its own; the LFs between them stay.
std::string linesEscaped(std::string_view text) {
  std::string out;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    out += oneLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

// `record` holds no CR; the parts of an ERROR record are joined by LF.
void writeLogRecord(std::string_view level, std::string_view record) {
  try {
    std::string line = formatLogTime(nowMicroseconds());
    line.append("  ").append(level).append("  ").append(record).append("\r\n");
    HeldLines& held = heldLines();
    if (held.holding) {
      // A start that never opens the log must not grow this without bound.
      if (held.lines.size() < kMaxHeldLogLines) held.lines.push_back(std::move(line));
      return;
    }
    if (!logTarget()) return;
    appendToFile(*logTarget(), line);  // a line that cannot be written is lost, by design
  } catch (...) {
  }
}

}  // namespace

void writeLogLine(std::string_view level, std::string_view message) {
  try {
    writeLogRecord(level, oneLine(message));
  } catch (...) {
  }
}

void logInfo(std::string_view message) { writeLogLine("INFO", message); }

void logWarning(std::string_view message) { writeLogLine("WARN", message); }

void logError(std::string_view message, std::optional<std::string_view> errorText,
              std::optional<std::string_view> stackTrace) {
  try {
    std::string record = oneLine(message);
    record.append("\n").append(errorText ? oneLine(*errorText) : std::string("null"));
    // The program's own, one frame to a line: the LFs between frames stay.
    if (stackTrace) record.append("\n").append(linesEscaped(*stackTrace));
    writeLogRecord("ERROR", record);
  } catch (...) {
  }
}

void logError(std::string_view message, const std::exception& error,
              std::optional<std::string_view> stackTrace) {
  logError(message, std::string_view(error.what()), stackTrace);
}

}  // namespace velmora
