/*
 * Converts the Windows command line to UTF-8 words. Windows splits the line, then each word after
 * the first is converted on its own, so a word that fails does not disturb its neighbours'
 * positions.
 */
#include "runner/windows/command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace velmora::runner {

std::string toUtf8Text(const wchar_t* text) {
  if (text == nullptr) return {};
  // With -1 both calls count the terminating zero.
  const int sizeWithZero =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  // 0 means the conversion failed and 1 means only the terminating zero. For "ab" the size is 3,
  // and the resize below cuts the written 3 to 2.
  if (sizeWithZero <= 1) return {};
  std::string result(static_cast<std::size_t>(sizeWithZero), '\0');
  const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, result.data(),
                                          sizeWithZero, nullptr, nullptr);
  if (written == 0) return {};
  result.resize(static_cast<std::size_t>(written) - 1);
  return result;
}

std::vector<std::string> commandLineArguments() { return commandLineArguments(GetCommandLineW()); }

std::vector<std::string> commandLineArguments(const wchar_t* commandLine) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(commandLine, &count);
  if (words == nullptr) return {};
  std::vector<std::string> arguments;
  // The first word is the program's own path.
  for (int i = 1; i < count; ++i) arguments.push_back(toUtf8Text(words[i]));
  // The words and their pointers are one block from CommandLineToArgvW, freed once the texts are
  // copied.
  LocalFree(words);
  return arguments;
}

}  // namespace velmora::runner
