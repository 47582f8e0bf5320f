#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora::store {

class IndexEntry;
class KeyIndex;
class TypeRegistry;

// The file of one open box, "<name>.cask" in the store's folder, held under an exclusive
// lock on "<name>.lock"; "<name>.caskc" exists only while a compaction writes it, or when
// one was cut off. Files are created owner-only (0600).
//
// Invariant: writeOffset is the file's length as far as the box has written it, and every
// byte before it is a whole frame; appends go there with pwrite, never in append mode.
class BoxFile {
 public:
  // Takes the lock, settles the files (a left-over compaction file is deleted, or restored
  // when the box file is missing) and opens the box file. Throws std::system_error when
  // another process holds the box; its lock file is left as it is.
  static std::unique_ptr<BoxFile> open(const std::string& name, const std::string& folder);
  ~BoxFile();
  BoxFile(const BoxFile&) = delete;
  BoxFile& operator=(const BoxFile&) = delete;

  // Reads every frame into the index. A damaged tail is cut off at the first frame that
  // cannot be read ("Recovering corrupted box."); damage inside a frame whose CRC is right
  // is raised and the file is left untouched. True when a tail was cut off.
  bool load(const TypeRegistry& registry, KeyIndex& index);

  // Writes whole frames in one call at the write offset and returns where they begin. A
  // failed or short write is cut back off, so the file stays as it was, and is raised.
  std::int64_t appendFrames(std::span<const std::uint8_t> frames);

  // Rewrites the file with only these entries' frames, in their file order, through the
  // compaction file, which then takes the box file's place; the entries learn their new
  // offsets. On a failure before that the box goes on with its old file.
  void compactFile(std::vector<IndexEntry*> entries);

  // Closes the file and removes the lock file (only this box holds it).
  void close();

  std::int64_t writeOffset() const { return writeOffset_; }
  const std::string& path() const { return path_; }
  const std::string& compactionPath() const { return compactionPath_; }
  const std::string& lockPath() const { return lockPath_; }

 private:
  BoxFile(std::string path, std::string lockPath, int lockFd);

  std::string path_;
  std::string compactionPath_;
  std::string lockPath_;
  int fd_ = -1;
  int lockFd_ = -1;
  std::int64_t writeOffset_ = 0;
};

}  // namespace velmora::store
