#pragma once

#include <string>

namespace velmora {

// Takes the single-instance lock "velmora.lock" in the data folder: an exclusive, non-blocking OS
// lock held until the process ends (the handle is never closed). The file then holds this
// process's id. Returns false only when another instance holds the lock (a WARN line is logged);
// any other failure is logged as ERROR and the program starts as if it held the lock.
bool acquireInstanceLock(const std::string& dataFolder);

}  // namespace velmora
