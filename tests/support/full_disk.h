#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

namespace velmora::testing {

// Makes the disk look full to the next write of one file, without a file system of its own:
// the process's file size limit is set one byte past the file's size, so the kernel cuts the
// next append short after that byte, the way a full disk does, and the store reports it as
// "No space left on device". The limit holds for every file of the process (a file already
// larger cannot grow at all) until the object goes. SIGXFSZ, which the kernel sends for a
// write past the limit, is ignored meanwhile.
class FullDisk {
 public:
  explicit FullDisk(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved_;
    full.rlim_cur = static_cast<rlim_t>(info.st_size) + 1;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace velmora::testing
