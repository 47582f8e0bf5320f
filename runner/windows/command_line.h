// The process's command line as UTF-8 words for the engine.
#pragma once

#include <string>
#include <vector>

namespace velmora::runner {

// UTF-16 to UTF-8. None, an empty text and a text with an unpaired surrogate give an empty text.
std::string toUtf8Text(const wchar_t* text);

// The words of the process's command line after the program name.
std::vector<std::string> commandLineArguments();

// The same for a given command line, split by the Windows rules. A word that cannot be
// converted stays in its place as an empty text.
std::vector<std::string> commandLineArguments(const wchar_t* commandLine);

}  // namespace velmora::runner
