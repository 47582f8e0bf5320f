// Stands in for the installer and for the program: writes the arguments it was started with,
// joined by blanks, to a file named after its own path with ".args" appended.
#include <windows.h>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
  char ownPath[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, ownPath, MAX_PATH);
  std::ofstream record(std::string(ownPath) + ".args", std::ios::binary);
  for (int i = 1; i < argc; ++i) record << (i > 1 ? " " : "") << argv[i];
  return 0;
}
