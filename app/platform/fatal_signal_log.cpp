#include "app/platform/fatal_signal_log.h"

#ifndef _WIN32

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "app/platform/log_file.h"
#include "app/platform/own_file.h"

namespace velmora {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxSignalFrames = 64;
// Room for the handler itself on a thread whose own stack may be used up.
constexpr std::size_t kHandlerStackBytes = 256 * 1024;

// Set before the handlers are installed; the handler only reads them.
int logFd = -1;
long utcOffsetSeconds = 0;

// A record put together without the heap.
class FixedText {
 public:
  void append(const char* text) {
    while (*text != '\0' && length_ < sizeof text_) text_[length_++] = *text++;
  }
  void appendNumber(long value, int digits) {
    char reversed[24];
    int count = 0;
    const bool negative = value < 0;
    unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      reversed[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0 && count < 20);
    while (count < digits && count < 20) reversed[count++] = '0';
    if (negative) append("-");
    while (count > 0 && length_ < sizeof text_) text_[length_++] = reversed[--count];
  }
  const char* data() const { return text_; }
  std::size_t size() const { return length_; }

 private:
  char text_[512];
  std::size_t length_ = 0;
};

void writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      return;
    }
  }
}

const char* signalName(int number) {
  switch (number) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "?";
  }
}

// The log's time form, "2026-12-15T09:05:07.042", in the zone offset taken at installation:
// the C library's local time takes locks that a crashed thread may hold.
void appendLogTime(FixedText& text) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long local = static_cast<long long>(now.tv_sec) + utcOffsetSeconds;
  long long days = local / 86400;
  long long seconds = local % 86400;
  if (seconds < 0) {
    seconds += 86400;
    days -= 1;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long monthIndex = (5 * dayOfYear + 2) / 153;
  const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  text.appendNumber(static_cast<long>(year), 4);
  text.append("-");
  text.appendNumber(static_cast<long>(month), 2);
  text.append("-");
  text.appendNumber(static_cast<long>(day), 2);
  text.append("T");
  text.appendNumber(static_cast<long>(seconds / 3600), 2);
  text.append(":");
  text.appendNumber(static_cast<long>(seconds / 60 % 60), 2);
  text.append(":");
  text.appendNumber(static_cast<long>(seconds % 60), 2);
  text.append(".");
  text.appendNumber(now.tv_nsec / 1'000'000, 3);
}

void onFatalSignal(int number) {
  const int savedErrno = errno;
  if (logFd >= 0) {
    FixedText head;
    appendLogTime(head);
    head.append("  ERROR  Programm abgestuerzt\nSignal ");
    head.appendNumber(number, 1);
    head.append(" (");
    head.append(signalName(number));
    head.append(")\n");
    writeAll(logFd, head.data(), head.size());
    void* frames[kMaxSignalFrames];
    const int count = ::backtrace(frames, kMaxSignalFrames);
    // One frame a line, "#0 module(function+offset) [address]", innermost first and without
    // this handler's own frame; written straight to the file, without the heap.
    for (int i = 1; i < count; ++i) {
      FixedText number;
      number.append("#");
      number.appendNumber(i - 1, 1);
      number.append(" ");
      writeAll(logFd, number.data(), number.size());
      ::backtrace_symbols_fd(&frames[i], 1, logFd);
    }
    writeAll(logFd, "\r\n", 2);
    ::fdatasync(logFd);
  }
  errno = savedErrno;
  // The handler was reset to the default action on entry and the signal is not blocked, so
  // this ends the process the way the signal would have, core file and exit status included.
  ::raise(number);
}

}  // namespace

void installFatalSignalLog() {
  const std::optional<std::string> path = logFilePath();
  if (!path) return;
  const int fd = openOwnFile(*path, O_WRONLY | O_APPEND | O_CREAT);
  if (fd < 0) return;
  if (logFd >= 0) ::close(logFd);
  logFd = fd;

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) != nullptr) utcOffsetSeconds = local.tm_gmtoff;

  // The first backtrace loads the unwinder; that must not happen inside the handler.
  void* warmUp[1];
  ::backtrace(warmUp, 1);

  static void* handlerStack = nullptr;
  if (handlerStack == nullptr) {
    handlerStack = std::malloc(kHandlerStackBytes);
    if (handlerStack != nullptr) {
      stack_t stack{};
      stack.ss_sp = handlerStack;
      stack.ss_size = kHandlerStackBytes;
      ::sigaltstack(&stack, nullptr);
    }
  }

  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
  for (const int number : kFatalSignals) ::sigaction(number, &action, nullptr);
}

}  // namespace velmora

#else

namespace velmora {

void installFatalSignalLog() {}

}  // namespace velmora

#endif
