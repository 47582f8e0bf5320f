#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmora::store {

// Reads a file front to back through one buffer with pread, in chunks of at least
// chunkSize bytes: what loading and compaction walk a box file with, so neither holds the
// whole file in memory. Invariant: bytes [start, end) of the buffer are the file's bytes
// from position() on.
class ChunkReader {
 public:
  ChunkReader(int fd, std::size_t chunkSize);

  // Makes at least n bytes available from position() where the file allows; returns how
  // many are available (fewer than n only at the end of the file).
  std::size_t fill(std::size_t n);
  const std::uint8_t* data() const { return buffer_.get() + start_; }
  std::size_t available() const { return end_ - start_; }
  // Consumes n bytes; skipping past the buffer moves on in the file without reading.
  void skip(std::size_t n);
  // Goes to any offset, backwards too; the buffer is kept when it holds that offset.
  void seek(std::int64_t offset);
  std::int64_t position() const { return filePosition_ - static_cast<std::int64_t>(available()); }

 private:
  int fd_;
  std::size_t chunkSize_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::int64_t filePosition_ = 0;  // the file offset of the buffer's end
};

}  // namespace velmora::store
