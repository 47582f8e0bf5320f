#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmora::testing {

// Runs body in a forked child process and returns its exit code (the body's return value);
// a child that dies from a signal gives 128 + the signal number.
int runInChildProcess(const std::function<int()>& body);

// Starts a program with arguments and extra environment entries ("NAME=value"); returns its pid.
int startProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment);

// Waits for a started program and returns its exit code as runInChildProcess does.
int waitForProgram(int pid);

}  // namespace velmora::testing
