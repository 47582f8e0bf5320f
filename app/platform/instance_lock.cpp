/*
 * Keeps two processes from working on one data folder, by means of an OS lock on a file in it.
 * acquireInstanceLock makes sure the folder exists, then the platform's lockAndWritePid opens the
 * file, tries the lock without waiting and replaces the content with the process id once the lock
 * is held. A lock held elsewhere comes back as false; other failures are thrown as
 * std::system_error and end in acquireInstanceLock, which logs them and lets the start go on.
 */
#include "app/platform/instance_lock.h"

#include <string_view>
#include <system_error>

#include "app/platform/file_paths.h"
#include "app/platform/log_file.h"
#include "app/platform/own_file.h"
#include "app/platform/stack_trace.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

constexpr std::string_view kAlreadyRunning = "Velmora läuft bereits – zweiter Start abgebrochen";
constexpr std::string_view kLockFailed = "Sperrdatei nicht möglich, starte trotzdem";

[[noreturn]] void throwSystemError(const char* what) {
#ifdef _WIN32
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
#else
  throw std::system_error(errno, std::generic_category(), what);
#endif
}

// Opened without truncation: the running instance's file must not be emptied by a second start,
// so the content is replaced only once the lock is ours.
#ifdef _WIN32
bool lockAndWritePid(const std::string& path) {
  // The -1 makes the count include the terminating null, so "ab" gives 3 and widePath carries one
  // null too many; c_str() below hides it.
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::wstring widePath(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, widePath.data(), wideLength);
  // Sharing for read and write lets a second instance open the file and get as far as LockFileEx.
  // Without it the open itself would fail, which counts as a failure and not as "already running".
  HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throwSystemError("open velmora.lock");
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                  &whole)) {
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
      CloseHandle(file);
      return false;
    }
    CloseHandle(file);
    // CloseHandle may change the last error, and throwSystemError reads it afresh.
    SetLastError(error);
    throwSystemError("lock velmora.lock");
  }
  const std::string pid = std::to_string(GetCurrentProcessId());
  DWORD written = 0;
  if (!SetEndOfFile(file) ||
      !WriteFile(file, pid.data(), static_cast<DWORD>(pid.size()), &written, nullptr)) {
    throwSystemError("write velmora.lock");
  }
  return true;  // the handle stays open for the life of the process
}
#else
bool lockAndWritePid(const std::string& path) {
  const int fd = openOwnFile(path, O_RDWR | O_CREAT);
  if (fd < 0) throwOwnFileError("open", path);
  // The lock belongs to this open file, not to the path, so closing fd would give it up.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      ::close(fd);
      return false;
    }
    // Kept across the close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    errno = error;
    throwSystemError("lock velmora.lock");
  }
  const std::string pid = std::to_string(::getpid());
  // Emptied first, because a shorter id would leave digits of a longer one behind: 412 written
  // over 98765 would read 41265.
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    throwSystemError("write velmora.lock");
  }
  return true;  // fd stays open, and so locked, for the life of the process
}
#endif

}  // namespace

bool acquireInstanceLock(const std::string& dataFolder) {
  try {
    createFolders(dataFolder);
    if (!lockAndWritePid(joinPath(dataFolder, "velmora.lock"))) {
      // Reaches the file only if the log is already open or lines are being held; otherwise the
      // line is dropped.
      logWarning(kAlreadyRunning);
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    logError(kLockFailed, error, currentStackTrace());
    return true;
  } catch (...) {
    logError(kLockFailed, std::nullopt, currentStackTrace());
    return true;
  }
}

}  // namespace velmora
