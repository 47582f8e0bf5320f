#include "app/platform/fatal_signal_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "app/platform/log_file.h"
#include "tests/support/temp_data_folder.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;
using testing::readFile;

// Runs out of the stack; the array keeps each frame from being folded away.
[[gnu::noinline]] int recurseForever(int depth) {
  if (depth == std::numeric_limits<int>::max()) return 0;  // never reached: the stack ends first
  volatile char frame[256];
  frame[depth % 256] = static_cast<char>(depth);
  return recurseForever(depth + 1) + frame[0];
}

// Unchecked by the undefined-behaviour sanitizer, which would end the process before the fault.
[[gnu::noinline, gnu::no_sanitize_undefined]] void touchNull() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

struct Crash {
  const char* name;
  int signal;
  void (*run)();
};

class FatalSignalLogTest : public testing::TempDataFolderTest, public ::testing::WithParamInterface<Crash> {};

TEST_P(FatalSignalLogTest, WritesOneErrorRecordWithTheStackAndEndsByTheSignal) {
  const Crash crash = GetParam();
  const std::string folder = dataFolder.path();
  EXPECT_EXIT(
      {
        // A zone with an odd offset, so that a record in the wrong zone shows.
        ::setenv("TZ", "Asia/Kathmandu", 1);
        ::tzset();
        openLogFile(folder);
        installFatalSignalLog();
        crash.run();
      },
      ::testing::KilledBySignal(crash.signal), "");

  const std::string log = readFile(dataFolder.file("velmora.log"));
  // The child's start line, then exactly one record: its head, the signal, then one frame a line.
  const std::size_t head = log.find("  ERROR  ");
  ASSERT_NE(head, std::string::npos) << log;
  EXPECT_EQ(head, log.rfind("  ERROR  ")) << log;
  ASSERT_GE(head, 23u);
  EXPECT_TRUE(std::regex_match(log.substr(head - 23, 23), std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}")));
  EXPECT_EQ(log.substr(head - 25, 2), "\r\n") << "the record starts a line of its own";
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n") << "the record ends the file";
  std::vector<std::string> lines;
  std::size_t at = head + 9;
  while (at < log.size() - 2) {
    const std::size_t end = log.find('\n', at);
    lines.push_back(log.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_GE(lines.size(), 4u) << log;
  EXPECT_EQ(lines[0], "Programm abgestuerzt");
  EXPECT_EQ(lines[1], "Signal " + std::to_string(crash.signal) + " (" + crash.name + ")");
  for (std::size_t i = 2; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("#" + std::to_string(i - 2) + " ", 0), 0u) << lines[i];
    EXPECT_GT(lines[i].size(), 4u);
  }
  // The record's time is local time like the start line's, a moment later.
  const auto secondsOfDay = [](const std::string& time) {
    return std::stoi(time.substr(11, 2)) * 3600 + std::stoi(time.substr(14, 2)) * 60 + std::stoi(time.substr(17, 2));
  };
  const int started = secondsOfDay(log.substr(0, 23));
  const int crashed = secondsOfDay(log.substr(log.find("ERROR") - 25, 23));
  EXPECT_LT((crashed - started + 86400) % 86400, 30) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, FatalSignalLogTest,
    ::testing::Values(Crash{"SIGSEGV", SIGSEGV, [] { std::exit(recurseForever(0)); }},
                      Crash{"SIGSEGV", SIGSEGV, [] { touchNull(); }},
                      Crash{"SIGABRT", SIGABRT, [] { std::abort(); }},
                      Crash{"SIGFPE", SIGFPE, [] { std::raise(SIGFPE); }}),
    [](const ::testing::TestParamInfo<Crash>& info) {
      return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

TEST(FatalSignalLog, WithoutALogInstallsNothing) {
  EXPECT_EXIT(
      {
        installFatalSignalLog();
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
}  // namespace velmora
