/*
 * Reads and writes whole files as raw bytes, turning failures into system errors that carry the
 * path. Writing has two branches, and both push the data to the disk before they return.
 */
#include "app/data/accounts/owner_only_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

[[noreturn]] void fail(int error, const char* what, const std::string& path) {
  throw std::system_error(error, std::generic_category(), std::string(what) + " " + path);
}

}  // namespace

std::string readWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) fail(errno, "Could not open", path);
  std::string bytes;
  char buffer[8192];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  // fread returns 0 both at the end and on an error, so ferror tells them apart. errno is saved
  // because fclose may change it.
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) fail(error, "Could not read", path);
  return bytes;
}

void writeOwnerOnlyFile(const std::string& path, std::string_view bytes) {
#ifdef _WIN32
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) fail(errno, "Could not open", path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool flushed = std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
  const int error = errno;
  if (std::fclose(file) != 0 || !written || !flushed) fail(error, "Could not write", path);
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) fail(errno, "Could not open", path);
  const auto closeAndFail = [&](const char* what) {
    // Saved before close, which could replace the error being reported.
    const int error = errno;
    ::close(fd);
    fail(error, what, path);
  };
  // The mode given to open applies only to a file it creates, so an existing one is narrowed here,
  // before any bytes are written.
  if (::fchmod(fd, 0600) != 0) closeAndFail("Could not restrict");
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so one is supplied for the message.
    if (n == 0) errno = EIO;
    if (n <= 0) closeAndFail("Could not write");
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) closeAndFail("Could not flush");
  if (::close(fd) != 0) fail(errno, "Could not close", path);
#endif
}

}  // namespace velmora
