/*
 * Turns the store's write notifications into one ordered list of operations that a test can
 * replay. Opening a path gives it a file number, and callbacks that carry a descriptor look that
 * number up, so a write made after a rename still counts for the same file. The constructor
 * installs the recorder as the store's log and the destructor takes it out, so it must exist
 * before the files of interest are opened. One mutex guards the list and both maps, since
 * background flushes report here too.
 */
#pragma once

#include <fcntl.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/data/store/file_writes.h"

namespace velmora::store::testing {

// Records the store's file operations by file (an inode number of its own, so that renames and
// new files under an old name keep apart), for the tests of durability and of power losses.
class FileWriteRecorder : public FileWriteLog {
 public:
  // A folderFlush has its folder in path and, like rename and remove, leaves file at -1.
  struct Operation {
    enum Kind { create, write, truncate, flush, rename, remove, folderFlush } kind;
    int file = -1;             // create, write, truncate, flush
    std::string path;          // create, rename (from), remove
    std::string to;            // rename
    std::int64_t offset = 0;   // write; truncate: the length
    std::string bytes;         // write
  };

  static Operation operation(Operation::Kind kind, int file, std::string path = {}, std::string to = {},
                             std::int64_t offset = 0, std::string bytes = {}) {
    return Operation{kind, file, std::move(path), std::move(to), offset, std::move(bytes)};
  }

  FileWriteRecorder() { setFileWriteLog(this); }
  ~FileWriteRecorder() override { setFileWriteLog(nullptr); }

  std::vector<Operation> operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return operations_.size();
  }
  // The file that a path names now, or -1.
  int fileAt(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = names_.find(path);
    return found == names_.end() ? -1 : found->second;
  }

  void opened(int fd, const std::string& path, int flags) override {
    std::lock_guard lock(mutex_);
    // A path not known, or removed or renamed away since, gets a fresh number and a create. A
    // known path keeps its number, and only O_TRUNC then adds an operation, a truncate to 0.
    auto named = names_.find(path);
    if (named == names_.end()) {
      named = names_.emplace(path, nextFile_++).first;
      operations_.push_back(operation(Operation::create, named->second, path));
    } else if (flags & O_TRUNC) {
      operations_.push_back(operation(Operation::truncate, named->second, {}, {}, 0));
    }
    files_[fd] = named->second;
  }
  void duplicated(int fd, int copy) override {
    std::lock_guard lock(mutex_);
    // Both descriptors now lead to one file, so closing either leaves the other usable. at()
    // throws for a descriptor that was not reported before.
    files_[copy] = files_.at(fd);
  }
  void closed(int fd) override {
    std::lock_guard lock(mutex_);
    files_.erase(fd);
  }
  void wrote(int fd, std::int64_t offset, std::span<const std::uint8_t> bytes) override {
    std::lock_guard lock(mutex_);
    operations_.push_back(operation(Operation::write, files_.at(fd), {}, {}, offset,
                           std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  }
  void truncated(int fd, std::int64_t length) override {
    std::lock_guard lock(mutex_);
    operations_.push_back(operation(Operation::truncate, files_.at(fd), {}, {}, length));
  }
  void flushed(int fd) override {
    std::lock_guard lock(mutex_);
    operations_.push_back(operation(Operation::flush, files_.at(fd)));
  }
  void renamed(const std::string& from, const std::string& to) override {
    std::lock_guard lock(mutex_);
    // The number moves with the name and replaces the one `to` had. files_ stays as it is, so
    // descriptors open on either file keep recording under their own number.
    names_[to] = names_.at(from);
    names_.erase(from);
    operations_.push_back(operation(Operation::rename, -1, from, to));
  }
  void removed(const std::string& path) override {
    std::lock_guard lock(mutex_);
    names_.erase(path);
    operations_.push_back(operation(Operation::remove, -1, path));
  }
  void folderFlushed(const std::string& folder) override {
    std::lock_guard lock(mutex_);
    operations_.push_back(operation(Operation::folderFlush, -1, folder));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Operation> operations_;
  std::map<std::string, int> names_;
  std::map<int, int> files_;  // descriptor -> file
  int nextFile_ = 0;
};

}  // namespace velmora::store::testing
