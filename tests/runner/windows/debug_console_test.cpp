// The console that a run under a debugger opens for itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "runner/windows/debug_console.h"
#include "runner/windows/test_engine/test_engine.h"

namespace velmora::runner {
namespace {

// In a child process: the test's own output must stay where it is.
TEST(DebugConsoleDeathTest, PutsStandardOutputAndErrorOnANewConsole) {
  EXPECT_EXIT(
      {
        FreeConsole();
        openDebugConsole();
        const bool console = GetConsoleWindow() != nullptr;
        const bool outputs = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR &&
                             _isatty(_fileno(stdout)) && _isatty(_fileno(stderr));
        const bool written = std::fputs("on the console\n", stdout) >= 0 && std::fflush(stdout) == 0;
        const bool resynchronized = engine::testing::testEngine().outputResyncs == 1;
        std::_Exit((console ? 0 : 1) | (outputs ? 0 : 2) | (written ? 0 : 4) | (resynchronized ? 0 : 8));
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velmora::runner
