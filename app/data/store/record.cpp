#include "app/data/store/record.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace velmora::store {

std::string typeName(std::type_index type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop the namespaces of the outermost name; template arguments keep theirs.
  const std::size_t templateStart = name.find('<');
  const std::size_t lastScope = name.rfind("::", templateStart);
  if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
  return name;
}

}  // namespace velmora::store
